#!/usr/bin/env bash
# Both programs in a real terminal: the main menu appears where it belongs
# right after start-up with /nl, Down moves the highlight, and the F-key of
# Quit ends the program with exit code 0.
# Usage: main_menu_test.sh BUILD_DIR
set -u
BUILD=${1:?usage: main_menu_test.sh BUILD_DIR}
export LC_ALL=C.UTF-8  # so that ${line:col:len} counts characters, not bytes

SOCK="oq-main-menu-$$"
tm() { tmux -L "$SOCK" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1' EXIT

fail() {
  echo "FAIL: $*" >&2
  tm capture-pane -p -N -t oq >&2 2>/dev/null
  exit 1
}

start() {  # program path
  tm kill-server >/dev/null 2>&1
  tm start-server \; set-option -g remain-on-exit on \; \
    new-session -d -s oq -x 80 -y 25 "env TERM=tmux-256color LC_ALL=C.UTF-8 $1 /nl" ||
    fail "cannot start $1"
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

wait_exit() {  # expected status
  local i dead status
  for ((i = 0; i < 100; i++)); do
    dead=$(tm display-message -p -t oq '#{pane_dead}')
    if [[ "$dead" == 1 ]]; then
      status=$(tm display-message -p -t oq '#{pane_dead_status}')
      [[ "$status" == "$1" ]] || fail "exit status $status, expected $1"
      return 0
    fi
    sleep 0.1
  done
  fail "the program did not end"
}

check_menu() {  # program first-item last-item quit-key quit-row
  start "$BUILD/src/shell/$1"
  wait_cells 2 30 "* * *  MEROVANE  * * *" "banner of $1"
  wait_cells 11 33 "O Q U I L A N E" "title of $1"
  wait_cells 12 35 "Version 1.0" "subtitle of $1"
  wait_cells 14 30 "►$2" "first item of $1"
  wait_cells "$5" 31 "$3" "last item of $1"
  tm send-keys -t oq Down
  wait_cells 15 30 "►" "highlight after Down in $1"
  wait_cells 14 30 " " "old highlight in $1"
  tm send-keys -t oq "$4"
  wait_exit 0
}

check_menu oquilane "F1 Create Oquilane" "F4 Quit" F4 17
check_menu oquilane-play "F1 Play Oquilane" "F3 Quit" F3 16

# The player-only program carries nothing of the creator.
if command -v nm >/dev/null; then
  if nm -C "$BUILD/src/shell/oquilane-play" | grep -q 'oq::creator::'; then
    fail "oquilane-play links creator code"
  fi
fi
echo "main menu e2e: ok"
