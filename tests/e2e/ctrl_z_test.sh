#!/usr/bin/env bash
# Ctrl-Z in a real terminal, under an interactive shell with job control: the
# terminal is in raw mode, so it comes as a byte, not as SIGTSTP; in the main
# menu and on the board it suspends the program as SIGTSTP does, the terminal
# given back to the shell, and `fg` brings the screen back as it was, the
# program going on where it stood. The program then quits as usual.
# Usage: ctrl_z_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: ctrl_z_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

PROGRAM="$BUILD/src/shell/oquilane"
SAMPLE="$BUILD/data/CLASSICS.OQL"
[[ -x "$PROGRAM" ]] || oq_fail "$PROGRAM is missing"
[[ -f "$SAMPLE" ]] || oq_fail "$SAMPLE is missing (build the sample data first)"

work=$(mktemp -d /tmp/oq-ctrl-z-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$SAMPLE" .
chmod u+w CLASSICS.OQL
cp CLASSICS.OQL before.bin

oq_screen_is() { [[ "$(oq_screen)" == "$1" ]]; }
off_the_alternate_screen() { [[ "$(oq_flag alternate_on)" == 0 ]]; }
# The shell's screen keeps what it showed at the earlier stops: the stop
# comes with the $1th line that tells of one.
stop_told() { off_the_alternate_screen && (($(oq_screen | grep -c "Stopped") == $1)); }
# The shell prompts on the cursor's line, after the stop (128 + SIGTSTP).
prompt_after_stop() { oq_cells_are "$(($(oq_flag cursor_y) + 1))" 1 "PROMPT-148 \$"; }

# Ctrl-Z (where $1 says, the $2th stop): the shell tells of the job stopped
# and prompts, with the terminal as a shell needs it; fg shows the screen
# that was there before.
suspend_and_resume() {
  local shown
  shown=$(oq_screen)
  oq_keys C-z
  oq_poll "the shell to tell of the job stopped $1" stop_told "$2"
  oq_poll "the shell's prompt after the stop $1" prompt_after_stop
  oq_expect_terminal_restored "after Ctrl-Z $1"
  oq_type "fg"
  oq_keys Enter
  oq_poll "the screen $1 back after fg" oq_screen_is "$shown"
}

oq_start "env -i PATH=/usr/bin:/bin HOME=$work TERM=$OQ_TERM LC_ALL=C.UTF-8 PS1='PROMPT-\$? \$ ' bash --norc --noprofile -i"
oq_wait_text "PROMPT-0"
oq_type "cd $(printf %q "$work")"
oq_keys Enter
# Alone on its line: the shell would go on with the rest of a list once the
# program stops.
oq_type "$(printf %q "$PROGRAM") /nl"
oq_keys Enter
oq_wait_at 14 30 "►F1 Create Oquilane"
oq_keys Down
oq_wait_at 15 30 "►F2 Play Oquilane"
suspend_and_resume "in the main menu" 1

# On the board, with a letter picked up: it is still held after fg.
oq_keys Enter
oq_wait_at 6 36 "CLASSICS"
oq_keys Enter
oq_wait_text "Acrostic(s)."
oq_keys Space
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Enter
oq_wait_text "F10/Esc-Quit"
oq_keys Space
oq_wait_at 11 25 " "
suspend_and_resume "on the board" 2

oq_keys Escape
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Escape
oq_wait_at 15 30 "►F2 Play Oquilane"
oq_keys F4
oq_poll "the shell's screen" off_the_alternate_screen
oq_expect_terminal_restored "after Quit"
oq_type "echo DONE-\$?"
oq_keys Enter
oq_wait_text "DONE-0"
cmp -s before.bin CLASSICS.OQL || oq_fail "the puzzle file changed"
oq_pass "Ctrl-Z e2e"
