#!/usr/bin/env bash
# Both programs in a real terminal: the main menu appears where it belongs
# right after start-up with /nl, Down moves the highlight, and the F-key of
# Quit ends the program with exit code 0.
# Usage: main_menu_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: main_menu_test.sh BUILD_DIR}" && pwd) || exit 1
export LC_ALL=C.UTF-8  # so that ${line:col:len} counts characters, not bytes

SOCK="oq-main-menu-$$"
WORK=$(mktemp -d)
tm() { tmux -L "$SOCK" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  tm capture-pane -p -N -t oq >&2 2>/dev/null
  exit 1
}

# The exit status goes through a file written by the shell that ran the
# program: tmux here now and then leaves an ended program unreaped, and then
# #{pane_dead_status} stays empty.
start() {  # program path
  tm kill-server >/dev/null 2>&1
  rm -f "$WORK/status"
  tm new-session -d -s oq -x 80 -y 25 -c "$WORK" \
    "env TERM=tmux-256color LC_ALL=C.UTF-8 $1 /nl; echo \$? > $WORK/status.tmp; mv $WORK/status.tmp $WORK/status" ||
    fail "cannot start $1"
}

# The text of the screen at row, column (from 1), count characters long.
cells() {
  local line
  line=$(tm capture-pane -p -N -t oq | sed -n "${1}p")
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# One row with its colours as SGR sequences.
sgr_row() { tm capture-pane -p -e -N -t oq | sed -n "${1}p"; }

wait_cells() {  # row column text [what]
  local i
  for ((i = 0; i < 100; i++)); do
    [[ "$(cells "$1" "$2" "${#3}")" == "$3" ]] && return 0
    sleep 0.1
  done
  fail "${4:-screen}: expected '$3' at column $2 of row $1, found '$(cells "$1" "$2" "${#3}")'"
}

wait_exit() {  # expected status
  local i status
  for ((i = 0; i < 100; i++)); do
    if [[ -f "$WORK/status" ]]; then
      status=$(<"$WORK/status")
      [[ "$status" == "$1" ]] || fail "exit status $status, expected $1"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

# The player-only box is one column narrower (its longest item is shorter),
# so its markers stand in column 31 instead of 30.
check_menu() {  # program first-item last-item quit-key quit-row marker-column
  local m=$6
  start "$BUILD/src/shell/$1"
  wait_cells 2 30 "* * *  MEROVANE  * * *" "banner of $1"
  wait_cells 11 33 "O Q U I L A N E" "title of $1"
  wait_cells 12 35 "Version 1.0" "subtitle of $1"
  wait_cells 14 "$m" "►$2" "first item of $1"
  wait_cells "$5" "$m" " $3" "last item of $1"
  tm send-keys -t oq Down
  wait_cells 15 "$m" "►" "highlight after Down in $1"
  wait_cells 14 "$m" " " "old highlight in $1"
  # The highlight's colours moved too: red under the marker and the text.
  [[ "$(sgr_row 15)" == *$'\e[41m►'*"F2 "* ]] || fail "row 15 of $1 is not highlighted in red"
  [[ "$(sgr_row 14)" != *$'\e[41m'* ]] || fail "row 14 of $1 is still red"
  tm send-keys -t oq "$4"
  wait_exit 0
}

check_menu oquilane "F1 Create Oquilane" "F4 Quit" F4 17 30
check_menu oquilane-play "F1 Play Oquilane" "F3 Quit" F3 16 31

# The player-only program carries nothing of the creator.
if command -v nm >/dev/null; then
  if nm -C "$BUILD/src/shell/oquilane-play" | grep -q 'oq::creator::'; then
    fail "oquilane-play links creator code"
  fi
fi
echo "main menu e2e: ok"
