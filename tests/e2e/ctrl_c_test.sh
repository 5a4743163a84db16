#!/usr/bin/env bash
# Ctrl-C in a real terminal: the terminal is in raw mode, so it comes as a
# byte, not as SIGINT; in the main menu, on the board and in a field of the
# creator it ends the program as SIGINT does, with exit status 130, the
# terminal given back to a usable shell and the files as they were.
# Usage: ctrl_c_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: ctrl_c_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

PROGRAM="$BUILD/src/shell/oquilane"
SAMPLE="$BUILD/data/CLASSICS.OQL"
[[ -x "$PROGRAM" ]] || oq_fail "$PROGRAM is missing"
[[ -f "$SAMPLE" ]] || oq_fail "$SAMPLE is missing (build the sample data first)"

work=$(mktemp -d /tmp/oq-ctrl-c-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$SAMPLE" .
chmod u+w CLASSICS.OQL
cp CLASSICS.OQL before.bin

# The program runs under a shell that says how it ended, then reads one line:
# that line only comes back if the terminal is usable again.
cat >run.sh <<'SH'
#!/usr/bin/env bash
"$1" /nl
echo "AFTER-$?"
read -r line
echo "GOT-$line"
# tmux can lose what a pane writes just before it ends: the shell stays
# until the server goes.
read -r _
SH

ctrl_c_ends() {  # where
  oq_keys C-c
  oq_wait_text "AFTER-130"
  oq_expect_terminal_restored "after Ctrl-C $1"
  oq_type "still here"
  oq_keys Enter
  oq_wait_text "GOT-still here"
  oq_screen | grep -qx "still here *" || oq_fail "after Ctrl-C $1: the typed line was not echoed"
}

oq_start "bash $work/run.sh $(printf %q "$PROGRAM")"
oq_wait_at 14 30 "►F1 Create Oquilane"
ctrl_c_ends "in the main menu"

# On the board, after a letter was picked up: nothing is saved.
oq_start "bash $work/run.sh $(printf %q "$PROGRAM")"
oq_wait_at 14 30 "►F1 Create Oquilane"
oq_keys F2
oq_wait_at 6 36 "CLASSICS"
oq_keys Enter
oq_wait_text "Acrostic(s)."
oq_keys Space
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Enter
oq_wait_text "F10/Esc-Quit"
oq_keys Space
ctrl_c_ends "on the board"
cmp -s before.bin CLASSICS.OQL || oq_fail "the puzzle file changed"

# In the author's field of the creator: the working file keeps its header
# alone, and no puzzle file is built.
oq_start "bash $work/run.sh $(printf %q "$PROGRAM")"
oq_wait_at 14 30 "►F1 Create Oquilane"
oq_keys F1
oq_wait_text "Enter filename"
oq_type "fresh"
oq_keys Enter
oq_wait_text "Enter or edit the Author's name."
oq_type "Jo"
ctrl_c_ends "in the creator"
[[ "$(stat -c %s fresh.oqs)" == 2800 ]] || oq_fail "the working file holds $(stat -c %s fresh.oqs) bytes, not its header"
[[ ! -e fresh.OQL ]] || oq_fail "a puzzle file was built"

oq_pass "Ctrl-C e2e"
