#!/usr/bin/env bash
# What each shipped program links, read from its symbols: oquilane-make has
# the engine and no screen (no oq::tui, no oq::creator, no terminal console),
# oquilane-play has no authoring code (no oq::creator, oq::compose or
# oq::make), and no program has the headless console of the tests.
# Usage: layer_symbols_test.sh BUILD_DIR
set -u
BUILD=${1:?usage: layer_symbols_test.sh BUILD_DIR}
command -v nm >/dev/null || { echo "SKIP: no nm"; exit 77; }
status=0

# must_lack PROGRAM PATTERN...: none of the demangled symbols matches.
must_lack() {
  local program=$BUILD/src/shell/$1 symbols pattern found
  shift
  [[ -x "$program" ]] || { echo "FAIL: no program at $program"; status=1; return; }
  symbols=$(nm -C "$program") || { echo "FAIL: nm cannot read $program"; status=1; return; }
  for pattern in "$@"; do
    found=$(grep -E -m 3 "$pattern" <<<"$symbols")
    if [[ -n "$found" ]]; then
      echo "FAIL: ${program##*/} has $pattern symbols, among them:"
      echo "$found"
      status=1
    fi
  done
}

# must_have PROGRAM PATTERN: the check above would see a wrong link.
must_have() {
  nm -C "$BUILD/src/shell/$1" | grep -qE "$2" || { echo "FAIL: $1 has no $2 symbol"; status=1; }
}

must_lack oquilane-make 'oq::tui::' 'oq::creator::' 'oq::player::' 'oq::shell::' 'oq::platform::terminal::' 'Headless'
must_have oquilane-make 'oq::compose::'
must_lack oquilane-play 'oq::creator::' 'oq::compose::' 'oq::make::' 'Headless'
must_have oquilane-play 'oq::tui::'
must_lack oquilane 'oq::make::' 'Headless'
must_have oquilane 'oq::creator::'
exit "$status"
