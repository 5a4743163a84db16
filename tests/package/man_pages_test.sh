#!/usr/bin/env bash
# The man pages as a reader gets them: each must format without a single
# warning (groff -ww, mandoc -T lint where it is installed, and man -l), and
# oquilane-make's page must describe every option its usage lines name.
# Skipped (77) when neither groff nor mandoc is installed.
# Usage: man_pages_test.sh SOURCE_DIR BUILD_DIR
set -u
SRC=$(cd "${1:?usage: man_pages_test.sh SOURCE_DIR BUILD_DIR}" && pwd) || exit 1
BUILD=$(cd "${2:?usage: man_pages_test.sh SOURCE_DIR BUILD_DIR}" && pwd) || exit 1
export LC_ALL=C.UTF-8

failed=0
complain() {
  echo "FAIL: $1" >&2
  [ -n "${2:-}" ] && printf '%s\n' "$2" >&2
  failed=1
}

checkers=0
command -v groff >/dev/null && checkers=$((checkers + 1))
command -v mandoc >/dev/null && checkers=$((checkers + 1))
[ "$checkers" -gt 0 ] || { echo "neither groff nor mandoc is installed"; exit 77; }

pages=("$SRC"/man/*.6)
[ ${#pages[@]} -eq 3 ] || complain "expected three man pages, found: ${pages[*]}"
for page in "${pages[@]}"; do
  name=$(basename "$page")
  if command -v groff >/dev/null; then
    out=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$out" ] || complain "groff warns about $name" "$out"
  fi
  if command -v mandoc >/dev/null; then
    out=$(mandoc -T lint -W warning "$page" 2>&1)
    [ -z "$out" ] || complain "mandoc warns about $name" "$out"
  fi
  if command -v man >/dev/null; then
    out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$out" ] || complain "man -l warns about $name" "$out"
  fi
done

# An option the program takes but its page does not describe is a fault of
# the page; the usage lines are the first paragraph of --help.
make="$BUILD/src/shell/oquilane-make"
if [ -x "$make" ]; then
  usage=$("$make" --help | sed '/^$/q')
  [ -n "$usage" ] || complain "oquilane-make --help printed no usage"
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$usage" | sort -u); do
    grep -qF -- "${option//-/\\-}" "$SRC/man/oquilane-make.6" ||
      complain "oquilane-make.6 does not describe $option"
  done
fi
exit "$failed"
