#!/usr/bin/env bash
# Start-up and shut-down of the real program in a real terminal: it starts
# with /nl into the menu and ends with exit code 0 after Quit, under
# tmux-256color and xterm-256color, with keys that have no code leaving no
# trace; a file error gives the runtime error report and its exit code;
# SIGTERM ends it with 143, and SIGQUIT, SIGPIPE and the other signals that
# end a program likewise with 128 + their number, but for SIGXFSZ, which it
# ignores; SIGTSTP and fg suspend and resume it; a terminal below 80 x 25
# gets a request to enlarge it and the screen once it is large enough, or
# ends with 130 at Ctrl-C; without a terminal it refuses with exit code 1. After each end the terminal is as the
# shell needs it: no mouse reporting, off the alternate screen, and a line
# typed at the shell is echoed and read.
# Usage: startup_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: startup_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
OQ_TIMEOUT=8  # seconds per wait (lib.sh)

PROG="$BUILD/src/shell/oquilane"
[[ -x "$PROG" ]] || oq_fail "no program at $PROG"
MENU_TITLE="O Q U I L A N E"

work=$(mktemp -d)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1

# The program runs under a shell that notes its pid, says how it ended, then
# reads one line: that line only comes back if the terminal is usable again.
# A second argument is the directory to run it in.
cat >run.sh <<'EOF'
#!/usr/bin/env bash
[[ -n "${2:-}" ]] && cd "$2"
sh -c 'echo $$ >pid; exec "$0" /nl' "$1"
status=$?
echo "AFTER-$status"
read -r line
echo "GOT-$line"
# tmux can lose what a pane writes just before it ends: a moment for it to
# read the line before the pane goes.
sleep 0.5
exit "$status"
EOF

shell_usable() {  # what
  oq_type "hello there"
  oq_keys Enter
  oq_wait_text "GOT-hello there"
  # Echo on, and output lines that start at the left edge again.
  oq_screen | grep -qx "hello there *" || oq_fail "$1: the typed line was not echoed"
  oq_screen | grep -qx "GOT-hello there *" || oq_fail "$1: output does not start at column 1"
}

# --- Quit, under both terminal types ---------------------------------------
# Keys that have no code, and sequences nobody knows, typed at the menu leave
# no trace on the screen; the Down after them moves the highlight as usual.
no_code_keys=(C-Up M-Up C-Down C-IC C-DC M-Home C-M-Left C-2 M-Tab M-BSpace M-Enter 'M-\;' 'M-[')
unknown_sequences=($'\e[99;9z' $'\eOx' $'\e[200~' $'\e[I')
for OQ_TERM in tmux-256color xterm-256color; do
  oq_start "bash $work/run.sh $PROG"
  oq_wait_text "$MENU_TITLE"
  oq_wait_at 14 30 "►F1"
  [[ "$(oq_flag mouse_all_flag)" == 1 ]] || oq_fail "$OQ_TERM: mouse motion tracking is not on in the menu"
  # SGR reports only where the entry asks for them; under tmux-256color curses
  # decodes X10, and SGR there would reach the program as garbage.
  sgr=0
  [[ $OQ_TERM == xterm-256color ]] && sgr=1
  [[ "$(oq_flag mouse_sgr_flag)" == "$sgr" ]] || oq_fail "$OQ_TERM: SGR mouse flag is not $sgr"
  [[ "$(oq_flag alternate_on)" == 1 ]] || oq_fail "$OQ_TERM: the program does not use the alternate screen"
  before=$(oq_screen | sed '14,15d')
  oq_keys "${no_code_keys[@]}"
  for s in "${unknown_sequences[@]}"; do oq_type "$s"; done
  oq_keys Down
  oq_wait_at 15 30 "►F2"
  [[ "$(oq_screen | sed '14,15d')" == "$before" ]] || oq_fail "$OQ_TERM: keys without a code left a trace"
  oq_keys F4
  oq_wait_text "AFTER-0"
  oq_expect_terminal_restored "$OQ_TERM: after Quit"
  shell_usable "$OQ_TERM: after Quit"
  oq_wait_exit 0
done
OQ_TERM=tmux-256color

# --- SIGTERM ---------------------------------------------------------------
rm -f pid
oq_start "bash $work/run.sh $PROG"
oq_wait_text "$MENU_TITLE"
pid=$(cat pid)
kill -TERM "$pid" || oq_fail "cannot signal $pid"
oq_wait_text "AFTER-143"
oq_expect_terminal_restored "after SIGTERM"
shell_usable "after SIGTERM"
oq_wait_exit 143

# --- Other signals that end a program ---------------------------------------
# Each of them ends it in order as SIGTERM does, with 128 + its number.
for sig in QUIT USR1 USR2 ALRM VTALRM PROF XCPU PIPE; do
  rm -f pid
  oq_start "bash $work/run.sh $PROG"
  oq_wait_text "$MENU_TITLE"
  kill -"$sig" "$(cat pid)" || oq_fail "cannot signal $(cat pid) with $sig"
  code=$((128 + $(kill -l "$sig")))
  oq_wait_text "AFTER-$code"
  oq_expect_terminal_restored "after SIG$sig"
  shell_usable "after SIG$sig"
  oq_wait_exit "$code"
done

# SIGXFSZ is not one of them: it is ignored, so that a write past the
# file-size limit fails and is reported instead. The program goes on.
rm -f pid
oq_start "bash $work/run.sh $PROG"
oq_wait_text "$MENU_TITLE"
kill -XFSZ "$(cat pid)" || oq_fail "cannot signal $(cat pid) with XFSZ"
oq_keys Down
oq_wait_at 15 30 "►F2 Play Oquilane"
oq_keys F4
oq_wait_text "AFTER-0"
oq_expect_terminal_restored "after SIGXFSZ and Quit"
shell_usable "after SIGXFSZ and Quit"
oq_wait_exit 0

# --- Suspend and resume ----------------------------------------------------
# Under an interactive shell with job control: SIGTSTP gives the terminal back
# to the shell, fg brings the program and its whole screen back.
rm -f pid
oq_start "env PS1='sh> ' bash --norc --noprofile -i"
oq_wait_text "sh> "
oq_type "sh -c 'echo \$\$ >pid; exec \"\$0\" /nl' $PROG"
oq_keys Enter
oq_wait_text "$MENU_TITLE"
kill -TSTP "$(cat pid)"
oq_wait_text "Stopped"
oq_expect_terminal_restored "while stopped"
oq_type "fg"
oq_keys Enter
oq_wait_text "$MENU_TITLE"
[[ "$(oq_flag alternate_on)" == 1 ]] || oq_fail "not back on the alternate screen after fg"
[[ "$(oq_flag mouse_all_flag)" == 1 ]] || oq_fail "mouse motion tracking not back after fg"
oq_keys F4
oq_wait_gone "$MENU_TITLE"
oq_expect_terminal_restored "after Quit from a resumed program"
oq_type "exit 0"
oq_keys Enter
oq_wait_exit 0

# --- A damaged file, and the runtime error report ----------------------------
# A puzzle file cut short is refused with a popup, and the menu comes back.
# A file that goes away between the list and the open is "file not found":
# the terminal is given back first, then the report stands on the user's own
# screen and the exit code is 2.
mkdir bad
head -c 100 /dev/zero >bad/CLASSICS.OQL
oq_start "bash $work/run.sh $PROG $work/bad"
oq_wait_text "$MENU_TITLE"
oq_keys F2
oq_wait_text "CLASSICS"
oq_keys Enter
oq_wait_text " This Oquilane file is damaged and cannot be played. "
oq_keys Space
oq_wait_text "$MENU_TITLE"
oq_keys F2
oq_wait_text "CLASSICS"
rm bad/CLASSICS.OQL
oq_keys Enter
oq_wait_text "AFTER-2"
oq_screen | grep -qx "Runtime error 2 at [0-9A-F]\{4\}:[0-9A-F]\{4\}\. *" ||
  oq_fail "no runtime error report on the screen"
oq_expect_terminal_restored "after the runtime error report"
shell_usable "after the runtime error report"
oq_wait_exit 2

# --- A small terminal ------------------------------------------------------
# The request stands alone, its words over as many lines as the width takes;
# what is typed at it is dropped, so after enlarging the highlight is still
# on the first item.
oq_start "$PROG /nl" 60 20
oq_wait_at 1 1 "Please enlarge the terminal to at least 80 x 25 (now 60x20),"
oq_wait_at 2 1 "or press Ctrl-C to quit."
oq_lacks_text "$MENU_TITLE" || oq_fail "the menu shows in a terminal too small for it"
oq_keys Down
oq_tmux resize-window -t oq -x 70 -y 20
oq_wait_at 1 1 "Please enlarge the terminal to at least 80 x 25 (now 70x20), or press"
oq_tmux resize-window -t oq -x 80 -y 25
oq_wait_text "$MENU_TITLE"
oq_lacks_text "Please enlarge" || oq_fail "the request stayed after enlarging"
oq_wait_at 14 30 "►F1"
oq_keys F4
oq_wait_exit 0

# Raw mode turns Ctrl-C into no signal; at the request it still ends the
# program as SIGINT would, with the terminal given back.
rm -f pid
oq_start "bash $work/run.sh $PROG" 79 24
oq_wait_at 1 1 "Please enlarge the terminal to at least 80 x 25 (now 79x24), or press Ctrl-C to"
oq_wait_at 2 1 "quit."
oq_keys C-c
oq_wait_text "AFTER-130"
oq_expect_terminal_restored "after Ctrl-C at the request"
shell_usable "after Ctrl-C at the request"
oq_wait_exit 130

# --- No terminal -----------------------------------------------------------
out=$("$PROG" /nl </dev/null 2>&1)
status=$?
[[ $status == 1 ]] || oq_fail "without a terminal: exit status $status, expected 1"
[[ "$out" == "This program needs a terminal." ]] || oq_fail "without a terminal: said '$out'"

oq_pass "start-up e2e"
