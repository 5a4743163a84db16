#!/usr/bin/env bash
# Clicks in a real terminal, as injected mouse reports: under xterm-256color
# (SGR reports) a click chooses Play in the main menu, the sample file and
# the first acrostic in their lists, picks a letter out of a pool cell that
# is not the cursor's and puts it into a square of its column, and after Esc
# twice a click on Quit ends the program; under tmux-256color (X10 reports)
# Play is clicked with no puzzle file at hand, a click closes the message,
# and a click on Quit ends the program.
# Usage: mouse_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: mouse_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

SAMPLE="$BUILD/data/CLASSICS.OQL"
PROGRAM="$BUILD/src/shell/oquilane"
[[ -f "$SAMPLE" ]] || oq_fail "$SAMPLE is missing (build the sample data first)"
[[ -x "$PROGRAM" ]] || oq_fail "$PROGRAM is missing"

work=$(mktemp -d /tmp/oq-mouse-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir empty sample
cp "$SAMPLE" sample/
chmod u+w sample/CLASSICS.OQL

# The menu's items are on rows 14-17 from column 30; F1 is highlighted at
# the start, so a click that chose the highlighted item would create.
OQ_TERM=xterm-256color
cd sample || exit 1
oq_start "$(printf %q "$PROGRAM") /nl"
oq_wait_at 14 30 "►F1 Create Oquilane"
[[ "$(oq_flag mouse_sgr_flag)" == 1 ]] || oq_fail "xterm-256color: the program did not ask for SGR reports"
oq_click 15 40
oq_wait_at 3 29 "Choose an Oquilane file"
oq_wait_at 6 36 "CLASSICS"
oq_click 6 38
oq_wait_at 13 26 "and contains 15 Acrostic(s)."
oq_click 1 1
oq_wait_at 3 32 "Choose an Acrostic"
oq_wait_at 6 16 "On the value of what you already hold"
oq_click 6 30

# The first acrostic: column 1 at screen column 25, grid rows on 5, 7, 9,
# pool rows on 11, 13, 15; the cursor starts on row 11.
oq_wait_at 25 6 "F1-Help"
letter=$(oq_cells 13 25 1)
[[ "$letter" =~ ^[A-Z]$ ]] || oq_fail "the second pool cell shows '$letter', not a letter"
[[ "$(oq_cells 9 25 1)" == " " ]] || oq_fail "the bottom grid square of column 1 is not empty"
oq_click 13 25
oq_wait_at 13 25 " "
oq_click 9 25
oq_wait_at 9 25 "$letter"
oq_keys Escape
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Escape
oq_wait_at 15 30 "►F2 Play Oquilane"
oq_click 17 33
oq_wait_exit 0
cd .. || exit 1

OQ_TERM=tmux-256color
cd empty || exit 1
oq_start "$(printf %q "$PROGRAM") /nl"
oq_wait_at 14 30 "►F1 Create Oquilane"
[[ "$(oq_flag mouse_sgr_flag)" == 0 ]] || oq_fail "tmux-256color: SGR reports are on"
oq_click 15 33
oq_wait_text "No Oquilane Files were found."
oq_click 20 70
oq_wait_gone "No Oquilane Files were found."
oq_wait_at 15 30 "►F2"
oq_click 17 45
oq_wait_exit 0
oq_pass "mouse e2e"
