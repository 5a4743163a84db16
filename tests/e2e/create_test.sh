#!/usr/bin/env bash
# Creates a puzzle in a real terminal and plays it: Create from the main
# menu, a new working file, the author's name (accepted with Alt-0), one
# acrostic typed through both entry screens and saved, Quit to build the
# puzzle file; then Play opens that file, shows the author and the acrostic,
# and Quit ends with 0. All of it at 80 x 25 and again in larger terminals,
# where the creator's screens and its bar menus must be the same 80 x 25
# picture at the top left. Only the fields show a cursor: not the
# information box over the bar menu, nor the player's.
# Usage: create_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: create_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

PROGRAM="$BUILD/src/shell/oquilane"
[[ -x "$PROGRAM" ]] || oq_fail "$PROGRAM is missing"

work=$(mktemp -d /tmp/oq-create-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1

cursor_hidden() { [[ "$(oq_flag cursor_flag)" == 0 ]]; }
cursor_shown() { [[ "$(oq_flag cursor_flag)" == 1 ]]; }

# Each size works in a directory of its own.
create_at() {  # columns rows
  mkdir "$work/$1x$2" && cd "$work/$1x$2" || exit 1
  oq_start "$(printf %q "$PROGRAM") /nl" "$1" "$2"
  oq_wait_at 14 30 "►F1 Create Oquilane"
  oq_keys F1
  oq_wait_text "or press <ENTER> to Return"
  oq_picture file-name
  oq_type "stitch"
  oq_keys Enter
  oq_wait_text "Enter or edit the Author's name."
  oq_picture author
  oq_poll "the cursor in the author's field" cursor_shown
  oq_type "Jo Quill"
  # Alt-0 stands for F10, for the terminals that keep F10 for their menu bar.
  oq_keys M-0
  oq_wait_text "and contains 0 Acrostic(s)."
  oq_poll "no cursor with the information box" cursor_hidden
  oq_picture list-menu
  oq_keys a
  oq_wait_text "ENTER THE QUOTATION"
  oq_type "A stitch in time saves nine men"
  oq_wait_text "A stitch in time saves nine men"
  oq_picture quotation
  oq_keys F10
  oq_wait_text "Description :"
  oq_type "An old saying"
  oq_wait_text "An old saying"
  oq_picture description
  oq_keys F10
  oq_wait_text "Press any key to continue"
  oq_picture layout
  oq_keys Space
  oq_wait_text "Letters left =  8"
  oq_type "proverbs"
  oq_wait_text "Letters left =  0"
  oq_picture hidden-phrase
  oq_keys Enter
  oq_wait_text "Now complete the sentence"
  oq_type "form a word for old sayings."
  oq_wait_text "form a word for old sayings."
  oq_picture completion
  oq_keys F10
  oq_wait_text "This ACROSTIC was created by Jo Quill"
  oq_wait_text "Abandon"
  oq_picture save-menu
  oq_keys s
  oq_wait_text "and contains 1 Acrostic(s)."
  oq_picture list-menu-saved
  oq_keys q
  oq_wait_at 14 30 "►F1 Create Oquilane"
  [[ -f stitch.oqs && -f stitch.OQL ]] || oq_fail "the working file and the puzzle file were not both written"
  [[ "$(stat -c %s stitch.OQL)" == 5004 ]] || oq_fail "the puzzle file holds $(stat -c %s stitch.OQL) bytes, not 2 records"

  oq_keys F2
  oq_wait_at 6 36 "stitch"
  oq_keys Enter
  oq_wait_text "and contains 1 Acrostic(s)."
  oq_wait_text "Jo Quill"
  oq_poll "no cursor with the player's information box" cursor_hidden
  oq_keys Space
  oq_wait_text "An old saying"
  oq_keys Enter
  oq_wait_text "F1-Help"
  oq_wait_text "form a word for old sayings."
  oq_keys Escape
  oq_wait_text "Choose an Acrostic"
  oq_keys Escape
  oq_wait_at 15 30 "►F2 Play Oquilane"
  oq_keys F4
  oq_wait_exit 0
}

for size in "${OQ_SIZES[@]}"; do
  # shellcheck disable=SC2086 # the size is two words
  create_at $size
done
oq_pass "create e2e"
