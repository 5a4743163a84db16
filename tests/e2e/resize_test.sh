#!/usr/bin/env bash
# The terminal resized under the running program: on the board and in the
# creator's quotation screen it grows, shrinks (to exactly 80 x 25, and once
# below it, to the request to enlarge) and grows again, in width, height or
# both. After each change, and a key that changes the screen, the screen is
# the same 80 x 25 picture as in a run that never left 80 x 25, with nothing
# but spaces beside and below it: nothing left over of the screen before,
# the request's line included, which was wider than 80 columns.
# Usage: resize_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: resize_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

SAMPLE="$BUILD/data/CLASSICS.OQL"
PROGRAM="$BUILD/src/shell/oquilane"
[[ -f "$SAMPLE" ]] || oq_fail "$SAMPLE is missing (build the sample data first)"
[[ -x "$PROGRAM" ]] || oq_fail "$PROGRAM is missing"

work=$(mktemp -d /tmp/oq-resize-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT

# The sizes in turn; 100 x 20 is too small, and its request one line of more
# than 80 columns.
SIZES=("132 43" "80 25" "100 20" "132 43" "80 43" "132 25" "81 26" "80 25")
RESIZING=0

# steps NAME KEY...: one step for each size that holds the picture, each
# with its own key; the picture NAME-i after step i. While RESIZING is 0 the
# terminal stays at 80 x 25 and the steps only keep the pictures.
steps() {
  local name=$1 step=0 size
  shift
  for size in "${SIZES[@]}"; do
    if ((RESIZING)); then
      # shellcheck disable=SC2086 # the size is two words
      oq_resize $size
      if [[ "$size" == "100 20" ]]; then
        oq_wait_at 1 1 "Please enlarge the terminal to at least 80 x 25 (now 100x20), or press Ctrl-C"
        continue
      fi
      # Keys typed at the request are dropped, so none goes before the
      # program has left it.
      oq_wait_gone "Please enlarge"
    elif [[ "$size" == "100 20" ]]; then
      continue
    fi
    step=$((step + 1))
    (($# >= step)) || oq_fail "no key for step $step of $name"
    oq_keys "${!step}"
    oq_picture "$name-$step" 2
  done
}

run() {
  mkdir "$work/$RESIZING" && cd "$work/$RESIZING" || exit 1
  cp "$SAMPLE" .
  chmod u+w CLASSICS.OQL
  oq_start "$(printf %q "$PROGRAM") /nl"

  # The board, its cursor one column further right after each step.
  oq_wait_at 14 30 "►F1 Create Oquilane"
  oq_keys F2
  oq_wait_at 6 36 "CLASSICS"
  oq_keys Enter
  oq_wait_at 13 26 "and contains 15 Acrostic(s)."
  oq_keys Space
  oq_wait_at 3 32 "Choose an Acrostic"
  oq_keys Enter
  oq_wait_at 25 6 "F1-Help"
  steps board Right Right Right Right Right Right Right
  oq_keys Escape
  oq_wait_at 3 32 "Choose an Acrostic"
  oq_keys Escape
  oq_wait_at 15 30 "►F2 Play Oquilane"

  # The quotation, one more letter after each step.
  oq_keys F1
  oq_wait_text "or press <ENTER> to Return"
  oq_type "stitch"
  oq_keys Enter
  oq_wait_text "Enter or edit the Author's name."
  oq_type "Jo Quill"
  oq_keys F10
  oq_wait_text "and contains 0 Acrostic(s)."
  oq_keys a
  oq_wait_text "ENTER THE QUOTATION"
  oq_type "A stitch in time"
  oq_wait_text "A stitch in time"
  steps quotation Space s a v e s Space
}

run
RESIZING=1
run
oq_pass "resize e2e"
