#!/usr/bin/env bash
# Plays the sample puzzle file in a real terminal: Play from the main menu,
# the file and the first acrostic chosen, one letter carried from its pool up
# into the grid, saved with F9, left with Esc, and the same acrostic played
# again shows the saved position; Quit then ends the program with 0.
# Usage: play_test.sh BUILD_DIR
set -u
BUILD=${1:?usage: play_test.sh BUILD_DIR}
# The program runs in a scratch directory, so a relative build path would
# no longer lead to it.
BUILD=$(cd "$BUILD" && pwd) || exit 1
export LC_ALL=C.UTF-8  # so that ${line:col:len} counts characters, not bytes

SAMPLE="$BUILD/data/CLASSICS.OQL"
PROGRAM="$BUILD/src/shell/oquilane"
[[ -f "$SAMPLE" ]] || { echo "FAIL: $SAMPLE is missing (build the sample data first)" >&2; exit 1; }
[[ -x "$PROGRAM" ]] || { echo "FAIL: $PROGRAM is missing" >&2; exit 1; }

WORK=$(mktemp -d /tmp/oq-play-e2e.XXXXXX)
SOCK="oq-play-$$"
tm() { tmux -L "$SOCK" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  tm capture-pane -p -N -t oq >&2 2>/dev/null
  exit 1
}

# The text of the screen at row, column (from 1), count characters long.
cells() {
  local line
  line=$(tm capture-pane -p -N -t oq | sed -n "${1}p")
  printf '%s' "${line:$(($2 - 1)):$3}"
}

wait_cells() {  # row column text [what]
  local i
  for ((i = 0; i < 100; i++)); do
    [[ "$(cells "$1" "$2" "${#3}")" == "$3" ]] && return 0
    sleep 0.1
  done
  fail "${4:-screen}: expected '$3' at column $2 of row $1, found '$(cells "$1" "$2" "${#3}")'"
}

# The pane's shell writes the program's exit status to a file: tmux may call
# a pane dead well before it has collected the status.
wait_exit() {  # expected status
  local i status
  for ((i = 0; i < 100; i++)); do
    if [[ -s "$WORK/exit_status" ]]; then
      status=$(<"$WORK/exit_status")
      [[ "$status" == "$1" ]] || fail "exit status $status, expected $1"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

# Esc is told apart from Alt + key by a pause, so leave one after it.
send_esc() {
  tm send-keys -t oq Escape
  sleep 0.3
}

cp "$SAMPLE" "$WORK/"
chmod u+w "$WORK/CLASSICS.OQL"
before=$(cksum <"$WORK/CLASSICS.OQL")
size_before=$(stat -c %s "$WORK/CLASSICS.OQL")

run="env TERM=tmux-256color LC_ALL=C.UTF-8 $(printf %q "$PROGRAM") /nl"
run+="; echo \$? >$(printf %q "$WORK/exit_status")"
tm start-server \; set-option -g remain-on-exit on \; \
  new-session -d -s oq -x 80 -y 25 -c "$WORK" "$run" || fail "cannot start $PROGRAM"

wait_cells 14 30 "►F1 Create Oquilane" "main menu"
tm send-keys -t oq F2
wait_cells 3 29 "Choose an Oquilane file" "file choice"
wait_cells 6 36 "CLASSICS" "file list"
tm send-keys -t oq Enter
wait_cells 13 26 "and contains 15 Acrostic(s)." "file information"
wait_cells 11 20 "$(printf '%-40s' '          Oquilane Sample Set')" "author in the file information"
tm send-keys -t oq Space
wait_cells 3 32 "Choose an Acrostic" "acrostic list"
wait_cells 6 16 "On the value of what you already hold" "first clue"
tm send-keys -t oq Enter

# The first acrostic has 16 columns in three rows: its first column is drawn
# at screen column 25, grid rows on 5, 7, 9 and pool rows on 11, 13, 15. The
# cursor starts on the first pool cell.
wait_cells 25 6 "F1-Help" "play screen"
letter=$(cells 11 25 1)
[[ "$letter" =~ ^[A-Z]$ ]] || fail "first pool cell shows '$letter', not a letter"
[[ "$(cells 9 25 1)" == " " ]] || fail "the bottom grid square of column 1 is not empty"
tm send-keys -t oq Space
wait_cells 11 25 " " "pool cell after the pick-up"
tm send-keys -t oq Up
tm send-keys -t oq Space
wait_cells 9 25 "$letter" "grid square after the put-down"
tm send-keys -t oq F9
sleep 0.3
send_esc
wait_cells 3 32 "Choose an Acrostic" "acrostic list after leaving the board"

# The save went into the file in place.
size_after=$(stat -c %s "$WORK/CLASSICS.OQL")
[[ "$size_after" == "$size_before" ]] || fail "the puzzle file changed size: $size_before -> $size_after"
[[ "$(cksum <"$WORK/CLASSICS.OQL")" != "$before" ]] || fail "F9 did not write the puzzle file"

tm send-keys -t oq Enter
wait_cells 25 6 "F1-Help" "play screen again"
wait_cells 9 25 "$letter" "saved letter in the grid"
wait_cells 11 25 " " "saved empty pool cell"

send_esc
wait_cells 3 32 "Choose an Acrostic" "acrostic list at the end"
send_esc
wait_cells 15 30 "►F2 Play Oquilane" "main menu after the player"
tm send-keys -t oq F4
wait_exit 0
echo "play e2e: ok"
