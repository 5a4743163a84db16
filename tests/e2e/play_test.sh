#!/usr/bin/env bash
# Plays the sample puzzle file in a real terminal: Play from the main menu,
# the file and the first acrostic chosen, one letter carried from its pool up
# into the grid, saved with F9, left with Esc, and the same acrostic played
# again shows the saved position; Quit then ends the program with 0.
# Usage: play_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: play_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

SAMPLE="$BUILD/data/CLASSICS.OQL"
PROGRAM="$BUILD/src/shell/oquilane"
[[ -f "$SAMPLE" ]] || oq_fail "$SAMPLE is missing (build the sample data first)"
[[ -x "$PROGRAM" ]] || oq_fail "$PROGRAM is missing"

# The program plays on a fresh copy at every size, in a directory of its own.
work=$(mktemp -d /tmp/oq-play-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
RECORD=2502

file_changed() { ! cmp -s before.bin CLASSICS.OQL; }

play_at() {  # columns rows
  cp "$SAMPLE" CLASSICS.OQL
  chmod u+w CLASSICS.OQL
  cp CLASSICS.OQL before.bin

  oq_start "$(printf %q "$PROGRAM") /nl" "$1" "$2"
  oq_wait_at 14 30 "►F1 Create Oquilane"
  oq_keys F2
  oq_wait_at 3 29 "Choose an Oquilane file"
  oq_wait_at 6 36 "CLASSICS"
  oq_picture file-list
  oq_keys Enter
  oq_wait_at 13 26 "and contains 15 Acrostic(s)."
  oq_wait_at 11 20 "$(printf '%-40s' '          Oquilane Sample Set')"
  oq_picture file-information
  oq_keys Space
  oq_wait_at 3 32 "Choose an Acrostic"
  oq_wait_at 6 16 "On the value of what you already hold"
  oq_picture acrostic-list
  oq_keys Enter

  # The first acrostic has 16 columns in three rows: its first column is
  # drawn at screen column 25, grid rows on 5, 7, 9 and pool rows on 11, 13,
  # 15. The cursor starts on the first pool cell.
  oq_wait_at 25 6 "F1-Help"
  oq_picture board
  letter=$(oq_cells 11 25 1)
  [[ "$letter" =~ ^[A-Z]$ ]] || oq_fail "first pool cell shows '$letter', not a letter"
  [[ "$(oq_cells 9 25 1)" == " " ]] || oq_fail "the bottom grid square of column 1 is not empty"
  oq_keys Space
  oq_wait_at 11 25 " "
  oq_keys Up Space
  oq_wait_at 9 25 "$letter"
  oq_picture board-moved
  oq_keys F9
  oq_poll "F9 to write the puzzle file" file_changed
  oq_keys Escape
  oq_wait_at 3 32 "Choose an Acrostic"

  # The save rewrote the file with only record 1 changed: same size, and
  # only record 1 differs (cmp counts bytes from 1, so its bytes are 2503 to
  # 5004).
  [[ "$(stat -c %s CLASSICS.OQL)" == "$(stat -c %s before.bin)" ]] ||
    oq_fail "the puzzle file changed size: $(stat -c %s before.bin) -> $(stat -c %s CLASSICS.OQL)"
  while read -r offset _; do
    ((offset > RECORD && offset <= 2 * RECORD)) || oq_fail "F9 changed byte $offset, outside record 1"
  done < <(cmp -l before.bin CLASSICS.OQL)

  oq_keys Enter
  oq_wait_at 25 6 "F1-Help"
  oq_wait_at 9 25 "$letter"
  oq_wait_at 11 25 " "
  oq_picture board-resumed

  # The help window stands over the board until a key.
  oq_keys F1
  oq_wait_text "F7 fills in words until you press a key."
  oq_picture help
  oq_keys x
  oq_wait_gone "F7 fills in words until you press a key."
  oq_picture board-resumed

  # Auto mode starts from the start position and shows its first word, a
  # single letter, for a second; a key then stops it after that word.
  oq_keys F7
  oq_wait_at 25 24 "Press any key to exit Auto mode"
  oq_picture auto-mode
  oq_keys x
  oq_wait_gone "Press any key to exit Auto mode"
  oq_wait_at 25 6 "F1-Help"
  oq_picture after-auto-mode

  oq_keys Escape
  oq_wait_at 3 32 "Choose an Acrostic"
  oq_keys Escape
  oq_wait_at 15 30 "►F2 Play Oquilane"
  oq_keys F4
  oq_wait_exit 0
}

for size in "${OQ_SIZES[@]}"; do
  # shellcheck disable=SC2086 # the size is two words
  play_at $size
done
oq_pass "play e2e"
