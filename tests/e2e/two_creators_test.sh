#!/usr/bin/env bash
# The real creator beside other programs on the same working file, in two
# panes of one terminal: two creators that each add an acrostic and quit one
# after the other; a Quit after another creator rebuilt the file; a Quit
# after oquilane-make --force wrote both files; an Add on a disk that takes
# no more (a file-size limit on the creator), saved once it does; and
# oquilane-make against a file another program holds. Nothing is lost in
# any of them. OQ_TRIALS (default 1) runs the first three that many times
# and prints how many kept everything.
# Usage: two_creators_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: two_creators_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

PROGRAM="$BUILD/src/shell/oquilane"
MAKE="$BUILD/src/shell/oquilane-make"
[[ -x "$PROGRAM" && -x "$MAKE" ]] || oq_fail "$PROGRAM or $MAKE is missing"
TRIALS=${OQ_TRIALS:-1}

work=$(mktemp -d /tmp/oq-two-creators-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT

# The helpers of lib.sh on one of two panes: A (the session's first window)
# or B (a second window beside it).
PANE=oq:A
oq_screen() { oq_tmux capture-pane -p -N -t "$PANE"; }
oq_keys() { oq_tmux send-keys -t "$PANE" "$@"; }
oq_type() { oq_tmux send-keys -t "$PANE" -l -- "$1"; }
oq_flag() { oq_tmux display-message -p -t "$PANE" "#{$1}"; }
on() { PANE=oq:$1; }

# Both creators in a folder of their own, each at the main menu; B's command
# is the same, run by a shell that may first limit the file size.
start_both() {  # dir [command-of-B]
  mkdir -p "$1" && cd "$1" || exit 1
  oq_start "$(printf %q "$PROGRAM") /nl"
  oq_tmux rename-window -t oq A
  oq_tmux new-window -d -t oq -n B "env TERM=$OQ_TERM LC_ALL=C.UTF-8 ${2:-$(printf %q "$PROGRAM") /nl}"
  for p in A B; do
    on "$p"
    oq_wait_at 14 30 "►F1 Create Oquilane"
  done
}

# From the main menu to the creator's list, on working file NAME.
open_file() {  # name
  oq_keys F1
  oq_wait_text "Enter filename"
  oq_type "$1"
  oq_keys Enter
  oq_wait_text "Enter or edit the Author's name."
  # A new file's field is empty: an author's name for it.
  if [[ "$(oq_cells 13 32 8)" == "        " ]]; then oq_type "Jo Quill"; fi
  oq_keys F10
  oq_wait_text "Acrostic(s)."
}

# From the list: one acrostic through both entry screens to its Save menu.
type_acrostic() {  # quotation clue phrase sentence
  oq_keys a
  oq_wait_text "ENTER THE QUOTATION"
  oq_type "$1"
  oq_keys F10
  oq_wait_text "Description :"
  oq_type "$2"
  oq_keys F10
  oq_wait_text "Press any key to continue"
  oq_keys Space
  oq_wait_text "Letters left ="
  oq_type "$3"
  oq_keys Enter
  oq_wait_text "Now complete the sentence"
  oq_type "$4"
  oq_keys F10
  oq_wait_text "Abandon"
}
add_acrostic() {  # quotation clue phrase sentence [count-after]
  type_acrostic "$1" "$2" "$3" "$4"
  oq_keys s
  oq_wait_text "and contains ${5:-}"
}
STITCH=("A stitch in time saves nine men" "An old saying" "proverbs" "form a word for old sayings.")
WORLD=("All the world's a stage and all the men and women merely players" "Life as a play"
  "BARD IN AS YOU LIKE IT" "name the play.")

quit_creator() {
  oq_keys q
  oq_wait_at 14 30 "►F1 Create Oquilane"
}

# The clues of a file's records, the author's first: working files hold the
# clue at 262, puzzle files at 4.
clues() {  # file
  local size at record
  case $1 in
    *.oqs) size=2800 at=262 ;;
    *) size=2502 at=4 ;;
  esac
  for ((record = 0; record * size < $(stat -c %s "$1"); record++)); do
    local len
    len=$(od -An -tu1 -j $((record * size + at)) -N1 "$1" | tr -d ' ')
    dd if="$1" bs=1 skip=$((record * size + at + 1)) count="$len" status=none
    printf '|'
  done
}

expect_clues() {  # file expected
  [[ -f "$1" ]] || oq_fail "$1 is gone"
  [[ "$(clues "$1")" == "$2" ]] || oq_fail "$1 holds $(clues "$1"), not $2"
}

kept=(0 0 0)

# 1. Two creators on one file, each adding an acrostic; A quits, then B.
two_creators() {
  start_both "$work/dup$1"
  on A
  open_file dup
  on B
  open_file dup
  on A
  add_acrostic "${STITCH[@]}" 1
  on B
  # The count is the file's, A's acrostic included; the files say whether
  # it was kept.
  add_acrostic "${WORLD[@]}"
  on A
  quit_creator
  on B
  quit_creator
  expect_clues dup.oqs "Jo Quill|An old saying|Life as a play|"
  expect_clues dup.OQL "Jo Quill|An old saying|Life as a play|"
}

# 2. X adds; meanwhile Y opens the file, quits, opens it again, adds and
# quits; then X quits.
stale_quit() {
  start_both "$work/stale$1"
  on A
  open_file foo
  add_acrostic "${STITCH[@]}" 1
  on B
  open_file foo
  quit_creator
  open_file foo
  add_acrostic "${WORLD[@]}" 2
  quit_creator
  on A
  quit_creator
  expect_clues foo.oqs "Jo Quill|An old saying|Life as a play|"
  expect_clues foo.OQL "Jo Quill|An old saying|Life as a play|"
}

# 3. A creator opens a new working file; oquilane-make --force writes both
# files; the creator quits.
against_make() {
  start_both "$work/make$1"
  on A
  open_file foo
  printf 'author: Mo Maker\n\nquotation: %s\ndescription: %s\nphrase: %s\nsentence: %s\n' "${WORLD[@]}" >in.txt
  "$MAKE" --force in.txt foo >/dev/null || oq_fail "oquilane-make --force failed"
  cp foo.oqs made.oqs
  cp foo.OQL made.OQL
  quit_creator
  cmp -s foo.oqs made.oqs || oq_fail "the creator's Quit changed or removed oquilane-make's foo.oqs"
  cmp -s foo.OQL made.OQL || oq_fail "the creator's Quit changed or removed oquilane-make's foo.OQL"
}

for ((trial = 1; trial <= TRIALS; trial++)); do
  for step in 0 1 2; do
    # Each in a subshell, so that a failure counts and the next goes on; a
    # server of its own for each, all of them ended at the end.
    OQ_RUN=$((trial * 10 + step))
    case $step in
      0) (two_creators "$trial") ;;
      1) (stale_quit "$trial") ;;
      2) (against_make "$trial") ;;
    esac && kept[step]=$((kept[step] + 1))
  done
done
if ((TRIALS > 1)); then
  echo "kept everything: two creators ${kept[0]}/$TRIALS, stale Quit ${kept[1]}/$TRIALS," \
    "against oquilane-make --force ${kept[2]}/$TRIALS"
fi
((kept[0] + kept[1] + kept[2] == 3 * TRIALS)) || oq_fail "work was lost"

# 4. An Add over a file-size limit on the creator (the real program, SIGXFSZ
# ignored), which is told the file would be too large, saved again once the
# limit is lifted.
OQ_RUN=$((TRIALS * 10 + 10))
mkdir "$work/full" && cd "$work/full" || exit 1
{
  echo "author: Jo Quill"
  for i in one two three four five six seven eight; do
    printf '\nquotation: %s\ndescription: %s %s\nphrase: %s\nsentence: %s\n' "${WORLD[0]}" "${WORLD[1]}" "$i" \
      "${WORLD[2]}" "${WORLD[3]}"
  done
} >in.txt
"$MAKE" in.txt full >/dev/null || oq_fail "oquilane-make failed"
cp full.oqs before.oqs
cat >limited.sh <<'EOF'
#!/usr/bin/env bash
trap '' XFSZ
exec "$1" /nl
EOF
start_both "$work/full" "bash $work/full/limited.sh $(printf %q "$PROGRAM")"
on B
open_file full
prlimit --pid "$(oq_flag pane_pid)" --fsize=16384:unlimited || oq_fail "prlimit failed"
type_acrostic "${STITCH[@]}"
oq_keys s
oq_wait_text "The Acrostic could not be saved: the file would be too large."
cmp -s full.oqs before.oqs || oq_fail "the failed Add changed the working file"
[[ -z "$(ls -A | grep '^\.')" ]] || oq_fail "the failed Add left $(ls -A | grep '^\.')"
oq_keys Space
oq_wait_text "Abandon"
prlimit --pid "$(oq_flag pane_pid)" --fsize=unlimited:unlimited || oq_fail "prlimit failed"
oq_keys s
oq_wait_text "and contains 9 Acrostic(s)."
quit_creator
[[ "$(clues full.oqs)" == *"|An old saying|" ]] || oq_fail "the acrostic typed on the full disk is not in full.oqs"

# 5. oquilane-make against a puzzle file another program holds: its own
# message and exit status, nothing written.
cd "$work/full" || exit 1
cp full.OQL before.OQL
flock full.OQL sleep 8 &
holder=$!
sleep 0.3
status=0
message=$("$MAKE" --force in.txt full 2>&1 >/dev/null) || status=$?
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
[[ $status == 75 ]] || oq_fail "oquilane-make against a held lock ended with $status"
[[ "$message" == "full.OQL: another program is writing this file; nothing was written." ]] ||
  oq_fail "oquilane-make against a held lock said: $message"
cmp -s full.OQL before.OQL || oq_fail "oquilane-make wrote the held puzzle file"
oq_pass "two creators e2e"
