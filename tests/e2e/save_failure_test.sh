#!/usr/bin/env bash
# F9 when the new file would be larger than the file-size limit allows, in a
# real terminal, in both programs: each runs under `ulimit -f` far below the
# sample puzzle file's size, started as a shell starts it (SIGXFSZ at its
# default, which would end the program halfway through the write), so writing
# the file anew fails. A popup says that nothing was saved and why, play goes
# on, the program ends as usual with the terminal given back, the puzzle file
# is byte for byte as it was and no temporary file is left beside it.
# Usage: save_failure_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: save_failure_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

SAMPLE="$BUILD/data/CLASSICS.OQL"
[[ -f "$SAMPLE" ]] || oq_fail "$SAMPLE is missing (build the sample data first)"

work=$(mktemp -d /tmp/oq-save-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1

cat >run.sh <<'EOF'
#!/usr/bin/env bash
trap - XFSZ
ulimit -f 16
"$1" /nl
echo "AFTER-$?"
read -r line
echo "GOT-$line"
# tmux can lose what a pane writes just before it ends: the shell stays
# until the server goes.
read -r _
EOF

# save_in PROGRAM FIRST-ITEM PLAY-KEY PLAY-ITEM QUIT-KEY
save_in() {
  local program="$BUILD/src/shell/$1"
  [[ -x "$program" ]] || oq_fail "$program is missing"
  rm -f CLASSICS.OQL
  cp "$SAMPLE" .
  chmod u+w CLASSICS.OQL
  cp CLASSICS.OQL before.bin
  (($(stat -c %s CLASSICS.OQL) > 16 * 1024)) || oq_fail "the sample is too small for the limit"

  oq_start "bash $work/run.sh $(printf %q "$program")"
  oq_wait_text "$2"
  oq_keys "$3"
  oq_wait_at 6 36 "CLASSICS"
  oq_keys Enter
  oq_wait_at 13 26 "and contains 15 Acrostic(s)."
  oq_keys Space
  oq_wait_at 3 32 "Choose an Acrostic"
  oq_keys Enter
  oq_wait_at 25 6 "F1-Help"
  oq_keys Space
  oq_wait_at 11 25 " "
  oq_keys F9
  oq_wait_text " The position cannot be saved: the file would be too large. "
  oq_keys Space
  oq_wait_gone "cannot be saved"
  oq_wait_at 25 6 "F1-Help"
  oq_keys Escape
  oq_wait_at 3 32 "Choose an Acrostic"
  oq_keys Escape
  oq_wait_text "$4"
  oq_keys "$5"
  oq_wait_text "AFTER-0"
  oq_expect_terminal_restored "after the failed save in $1"
  oq_type "typed"
  oq_keys Enter
  oq_wait_text "GOT-typed"

  cmp -s before.bin CLASSICS.OQL || oq_fail "the failed save in $1 changed the puzzle file"
  local leftovers
  leftovers=$(ls -A | grep -v -x -e before.bin -e CLASSICS.OQL -e run.sh)
  [[ -z "$leftovers" ]] || oq_fail "$1 left behind: $leftovers"
}

save_in oquilane "►F1 Create Oquilane" F2 "►F2 Play Oquilane" F4
save_in oquilane-play "►F1 Play Oquilane" F1 "►F1 Play Oquilane" F3
oq_pass "save failure e2e"
