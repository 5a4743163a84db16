#!/usr/bin/env bash
# Both programs in a real terminal: the main menu appears where it belongs
# right after start-up with /nl, Down moves the highlight, and the F-key of
# Quit ends the program with exit code 0; in a larger terminal the menu is
# the same 80 x 25 picture at the top left, before and after the move. The keypad's digits and Enter work
# under tmux-256color, screen-256color and xterm-256color alike.
# Usage: main_menu_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: main_menu_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

# The programs run in an empty directory of their own.
work=$(mktemp -d)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1

# One row with its colours as SGR sequences.
sgr_row() { oq_tmux capture-pane -p -e -N -t oq | sed -n "${1}p"; }

# The player-only box is one column narrower (its longest item is shorter),
# so its markers stand in column 31 instead of 30.
check_menu() {  # program first-item last-item quit-key quit-row marker-column columns rows
  local m=$6
  [[ -x "$BUILD/src/shell/$1" ]] || oq_fail "no program at $BUILD/src/shell/$1"
  oq_start "$BUILD/src/shell/$1 /nl" "$7" "$8"
  oq_wait_at 2 30 "* * *  MEROVANE  * * *"
  oq_wait_at 11 33 "O Q U I L A N E"
  oq_wait_at 12 35 "Version 1.0"
  oq_wait_at 14 "$m" "►$2"
  oq_wait_at "$5" "$m" " $3"
  oq_picture "$1-menu"
  oq_keys Down
  oq_wait_at 15 "$m" "►"
  oq_wait_at 14 "$m" " "
  oq_picture "$1-menu-down"
  # The highlight's colours moved too: red under the marker and the text.
  [[ "$(sgr_row 15)" == *$'\e[41m►'*"F2 "* ]] || oq_fail "row 15 of $1 is not highlighted in red"
  [[ "$(sgr_row 14)" != *$'\e[41m'* ]] || oq_fail "row 14 of $1 is still red"
  oq_keys "$4"
  oq_wait_exit 0
}

for size in "${OQ_SIZES[@]}"; do
  # shellcheck disable=SC2086 # the size is two words
  check_menu oquilane "F1 Create Oquilane" "F4 Quit" F4 17 30 $size
  # shellcheck disable=SC2086
  check_menu oquilane-play "F1 Play Oquilane" "F3 Quit" F3 16 31 $size
done

# The program asks for the keypad's application mode, in which tmux sends
# the keypad as \eOr (2), \eOM (Enter) and so on: a digit chooses an item,
# Enter closes the player's message, another digit quits.
for OQ_TERM in tmux-256color screen-256color xterm-256color; do
  oq_start "$BUILD/src/shell/oquilane /nl"
  oq_wait_at 14 30 "►F1"
  oq_keys KP2
  oq_wait_text "No Oquilane Files were found."
  oq_keys KPEnter
  oq_wait_gone "No Oquilane Files were found."
  oq_wait_at 15 30 "►F2"
  oq_keys KP4
  oq_wait_exit 0
done
OQ_TERM=tmux-256color

# The player-only program carries nothing of the creator.
if command -v nm >/dev/null; then
  if nm -C "$BUILD/src/shell/oquilane-play" | grep -q 'oq::creator::'; then
    oq_fail "oquilane-play links creator code"
  fi
fi
oq_pass "main menu e2e"
