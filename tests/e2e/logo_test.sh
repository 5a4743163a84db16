#!/usr/bin/env bash
# Start-up without /nl in a real terminal: the logo box stands with the
# cursor hidden until a key, the name animation runs and ends with the mark,
# a key brings the main menu and Quit exits 0. On the way, the announcement
# prints its request form through a spooler found on PATH (a fake lp that
# also chatters on its output, which must not reach the screen); a second
# run with /nl meets a spooler that refuses the job and gets the popup; a
# third meets one that never returns, and SIGTERM during that wait ends the
# program at once with the terminal given back and the spooler gone.
# Usage: logo_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: logo_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

PROG="$BUILD/src/shell/oquilane"
[[ -x "$PROG" ]] || oq_fail "no program at $PROG"
MENU_TITLE="O Q U I L A N E"
PAGE_TITLE="Other programs from MEROVANE"

work=$(mktemp -d)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir bin

fake_lp() {  # exit-status
  cat >bin/lp <<EOF
#!/bin/sh
echo "request id is LPT1-1 (1 file(s))"
echo "lp: chatter on the error output" >&2
cat >"$work/job"
exit $1
EOF
  chmod +x bin/lp
}

# --- The logo, then the menu; the form reaches the spooler ------------------
fake_lp 0
oq_start "env PATH=$work/bin:$PATH $PROG"
oq_wait_text "Online id: MEROVANE-7731"
oq_wait_at 5 7 "╔═══"
oq_wait_at 1 1 "▓▓▓▓▓▓▓▓"
[[ "$(oq_flag cursor_flag)" == 0 ]] || oq_fail "the cursor shows on the logo box"
oq_keys x
# The animation clears the screen to blue; the box is gone at once.
oq_wait_gone "Online id: MEROVANE-7731"
OQ_TIMEOUT=20  # the animation alone takes 12.7 seconds
oq_wait_at 16 77 "tm"
OQ_TIMEOUT=10
oq_lacks_text "$MENU_TITLE" || oq_fail "the menu came before the closing wait was over"
oq_keys x
oq_wait_at 11 33 "$MENU_TITLE"

oq_keys F3
oq_wait_text "$PAGE_TITLE"
oq_keys p
oq_poll "the spooler's copy of the form" test -s "$work/job"
grep -q "REQUEST FOR INFORMATION" "$work/job" || oq_fail "the spooler did not get the form"
[[ "$(tail -c 1 "$work/job" | od -An -c | tr -d ' ')" == '\f' ]] || oq_fail "the form does not end in a form feed"
oq_has_text "$PAGE_TITLE" || oq_fail "the page is gone after printing"
oq_lacks_text "request id" || oq_fail "the spooler's output reached the screen"
oq_lacks_text "chatter" || oq_fail "the spooler's error output reached the screen"
oq_lacks_text "not ready" || oq_fail "a popup came although the spooler took the form"
oq_keys Enter
oq_wait_text "$MENU_TITLE"
oq_keys F4
oq_wait_exit 0

# --- A spooler that refuses the job -----------------------------------------
rm -f "$work/job"
fake_lp 1
oq_start "env PATH=$work/bin:$PATH $PROG /nl"
oq_wait_at 11 33 "$MENU_TITLE"
oq_keys F3
oq_wait_text "$PAGE_TITLE"
oq_keys p
oq_wait_text "the printer is not ready"
oq_lacks_text "request id" || oq_fail "the refusing spooler's output reached the screen"
oq_keys Enter
oq_wait_gone "the printer is not ready"
oq_has_text "$PAGE_TITLE" || oq_fail "the page is not back after the popup"
oq_keys Enter
oq_wait_text "$MENU_TITLE"
oq_keys F4
oq_wait_exit 0

# --- A spooler that never returns, and SIGTERM meanwhile --------------------
cat >bin/lp <<EOF
#!/bin/sh
echo \$\$ >"$work/spooler.pid"
sleep 600 &
echo \$! >"$work/sleeper.pid"
wait
EOF
chmod +x bin/lp
# Under a shell that notes the program's pid and says how it ended.
cat >run.sh <<'EOF'
#!/usr/bin/env bash
sh -c 'echo $$ >pid; exec "$0" /nl' "$1"
echo "AFTER-$?"
read -r line
EOF
oq_start "env PATH=$work/bin:$PATH bash $work/run.sh $PROG"
oq_wait_at 11 33 "$MENU_TITLE"
oq_keys F3
oq_wait_text "$PAGE_TITLE"
oq_keys p
oq_poll "the spooler to start" test -s "$work/sleeper.pid"
kill -TERM "$(cat "$work/pid")" || oq_fail "cannot signal the program"
oq_wait_text "AFTER-143"
oq_expect_terminal_restored "after SIGTERM while printing"
# A process that has ended but is not yet collected counts as gone.
gone() { ! kill -0 "$1" 2>/dev/null || [[ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" == Z ]]; }
oq_poll "the spooler to be killed" gone "$(cat "$work/spooler.pid")"
oq_poll "the spooler's child to be killed" gone "$(cat "$work/sleeper.pid")"

oq_pass "logo e2e"
