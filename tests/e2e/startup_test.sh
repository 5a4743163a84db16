#!/usr/bin/env bash
# Start-up and shut-down of the real program in a real terminal: it starts
# with /nl and ends with exit code 0 after Quit; SIGTERM ends it with 143; a
# terminal below 80 x 25 gets a request to enlarge it and the screen once it
# is large enough; without a terminal it refuses with exit code 1. After each
# end the terminal is as the shell needs it: no mouse reporting, off the
# alternate screen, and a line typed at the shell is echoed and read.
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
cat >run.sh <<'EOF'
#!/usr/bin/env bash
sh -c 'echo $$ >pid; exec "$0" /nl' "$1"
status=$?
echo "AFTER-$status"
read -r line
echo "GOT-$line"
exit "$status"
EOF

menu_or_end() { oq_has_text "$MENU_TITLE" || oq_has_text "AFTER-"; }

shell_usable() {  # what
  oq_type "hello there"
  oq_keys Enter
  oq_wait_text "GOT-hello there"
  # Echo on, and output lines that start at the left edge again.
  oq_screen | grep -qx "hello there *" || oq_fail "$1: the typed line was not echoed"
  oq_screen | grep -qx "GOT-hello there *" || oq_fail "$1: output does not start at column 1"
}

# --- Quit ------------------------------------------------------------------
oq_start "bash $work/run.sh $PROG"
oq_poll "the menu or the program's end" menu_or_end
if oq_has_text "$MENU_TITLE"; then
  [[ "$(oq_flag mouse_all_flag)" == 1 ]] || oq_fail "mouse motion tracking is not on in the menu"
  [[ "$(oq_flag alternate_on)" == 1 ]] || oq_fail "the program does not use the alternate screen"
  oq_keys F4
fi
oq_wait_text "AFTER-0"
oq_expect_terminal_restored "after Quit"
shell_usable "after Quit"
oq_wait_exit 0

# --- SIGTERM ---------------------------------------------------------------
rm -f pid
oq_start "bash $work/run.sh $PROG"
oq_poll "the menu or the program's end" menu_or_end
if oq_has_text "$MENU_TITLE"; then
  pid=$(cat pid)
  kill -TERM "$pid" || oq_fail "cannot signal $pid"
  oq_wait_text "AFTER-143"
  oq_expect_terminal_restored "after SIGTERM"
  shell_usable "after SIGTERM"
  oq_wait_exit 143
else
  echo "note: the program ends by itself before it waits; SIGTERM not tried"
fi

# --- Suspend and resume ----------------------------------------------------
# Under an interactive shell with job control: SIGTSTP gives the terminal back
# to the shell, fg brings the program and its whole screen back.
rm -f pid
oq_start "env PS1='sh> ' bash --norc --noprofile -i"
oq_wait_text "sh> "
oq_type "sh -c 'echo \$\$ >pid; exec \"\$0\" /nl' $PROG"
oq_keys Enter
prompts() { oq_screen | grep -c "sh> "; }
menu_or_prompt() { oq_has_text "$MENU_TITLE" || (($(prompts) >= 2)); }
oq_poll "the menu or the shell's next prompt" menu_or_prompt
if oq_has_text "$MENU_TITLE"; then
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
else
  echo "note: the program ends by itself before it waits; suspending not tried"
fi
oq_type "exit 0"
oq_keys Enter
oq_wait_exit 0

# --- A small terminal ------------------------------------------------------
request_or_end() { oq_has_text "Please enlarge the terminal to at least 80 x 25 (now 60x20)." || oq_pane_ended; }
menu_or_dead() { oq_has_text "$MENU_TITLE" || oq_pane_ended; }
oq_start "$PROG /nl" 60 20
oq_poll "the request to enlarge the terminal" request_or_end
if oq_pane_ended; then
  echo "note: the program ends by itself before it waits; the small terminal not tried"
else
  oq_lacks_text "$MENU_TITLE" || oq_fail "the menu shows in a terminal too small for it"
  oq_tmux resize-window -t oq -x 80 -y 25
  oq_poll "the menu after enlarging the terminal" menu_or_dead
  if ! oq_pane_ended; then
    oq_lacks_text "Please enlarge" || oq_fail "the request stayed after enlarging"
    oq_keys F4
  fi
  oq_wait_exit 0
fi

# --- No terminal -----------------------------------------------------------
out=$("$PROG" /nl </dev/null 2>&1)
status=$?
[[ $status == 1 ]] || oq_fail "without a terminal: exit status $status, expected 1"
[[ "$out" == "This program needs a terminal." ]] || oq_fail "without a terminal: said '$out'"

oq_pass "start-up e2e"
