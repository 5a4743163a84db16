# shellcheck shell=bash
# Shared helpers of the end-to-end tests, sourced by tests/e2e/*_test.sh.
# Each oq_start runs one command in a private tmux server (its own socket, no
# config) in an 80 x 25 pane with TERM=$OQ_TERM (tmux-256color unless set)
# and LC_ALL=C.UTF-8; the pane stays after the command ends so that its exit
# status can be read. The sockets live in a directory of the script's own,
# which goes, with every server still listening there, when the script ends.
# Every wait polls with a time-out (OQ_TIMEOUT seconds, default 10); nothing
# waits for the program by a fixed sleep (oq_click only spaces out its mouse
# reports). The server is killed when the script exits.
#
#   source "$(dirname "$0")/lib.sh"
#   oq_start "$BUILD/src/shell/oquilane /nl"
#   oq_wait_text "O Q U I L A N E"
#   oq_keys F4
#   oq_wait_exit 0
#
# lib.sh sets an EXIT trap; a script that needs its own should call
# oq_cleanup from it.

export LC_ALL=C.UTF-8  # ${line:col:len} counts characters, not bytes
OQ_TIMEOUT=${OQ_TIMEOUT:-10}
OQ_TERM=${OQ_TERM:-tmux-256color}
OQ_RUN=0
OQ_SOCK=oq-0
OQ_SOCK_DIR=$(mktemp -d "${TMPDIR:-/tmp}/oq-e2e-tmux.XXXXXX") || exit 1

oq_tmux() { tmux -S "$OQ_SOCK_DIR/$OQ_SOCK" -f /dev/null "$@"; }

# True while the process runs. A zombie has ended: where PID 1 does not reap
# orphans, a killed server stays one, and kill -0 still finds it.
oq_running() {
  local stat state
  kill -0 "$1" 2>/dev/null || return 1
  # The state follows the name, which is in parentheses and may hold spaces.
  stat=$(<"/proc/$1/stat") 2>/dev/null || return 1
  state=${stat##*) }
  state=${state%% *}
  [[ -n "$state" && "$state" != Z && "$state" != X ]]
}

# Ends the server of the last oq_start and waits until it is gone (2 s at
# most), so that no server outlives its test.
oq_stop_server() {
  local pid i
  pid=$(oq_tmux display-message -p '#{pid}' 2>/dev/null) || return 0
  oq_tmux kill-server >/dev/null 2>&1
  for ((i = 0; i < 20; i++)); do
    oq_running "$pid" || return 0
    sleep 0.1
  done
}

# Every server of this script, then the socket directory.
oq_cleanup() {
  local sock
  for sock in "$OQ_SOCK_DIR"/*; do
    [[ -S "$sock" ]] || continue
    OQ_SOCK=${sock##*/} oq_stop_server
  done
  rm -rf "$OQ_SOCK_DIR"
}
trap oq_cleanup EXIT
# A test killed from outside (a CTest time-out, Ctrl-C) still cleans up.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Prints the message and the screen as it is, and ends the script.
oq_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  oq_tmux capture-pane -p -N -t oq >&2 2>/dev/null
  exit 1
}

# oq_start COMMAND [COLUMNS ROWS]: a fresh server for every command, since a
# server just told to end may still answer and swallow the new pane's status.
oq_start() {
  oq_stop_server
  OQ_RUN=$((OQ_RUN + 1))
  OQ_SOCK="oq-$OQ_RUN"
  oq_tmux start-server \; set-option -g remain-on-exit on \; \
    new-session -d -s oq -x "${2:-80}" -y "${3:-25}" "env TERM=$OQ_TERM LC_ALL=C.UTF-8 $1" ||
    oq_fail "cannot start: $1"
}

# The screen as text, trailing spaces kept; one row (from 1); the text of
# COUNT cells from ROW, COLUMN (from 1).
oq_screen() { oq_tmux capture-pane -p -N -t oq; }
oq_row() { oq_screen | sed -n "${1}p"; }
oq_cells() {
  local line
  line=$(oq_row "$1")
  printf '%s' "${line:$(($2 - 1)):$3}"
}

# A tmux format of the pane, e.g. oq_flag mouse_all_flag.
oq_flag() { oq_tmux display-message -p -t oq "#{$1}"; }

# oq_poll WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds, or
# fails the test after OQ_TIMEOUT seconds.
oq_poll() {
  local what=$1 i
  shift
  for ((i = 0; i < OQ_TIMEOUT * 10; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  oq_fail "timed out waiting for $what"
}

oq_has_text() { oq_screen | grep -qF -- "$1"; }
oq_lacks_text() { ! oq_has_text "$1"; }
oq_cells_are() { [[ "$(oq_cells "$1" "$2" "${#3}")" == "$3" ]]; }

oq_wait_text() { oq_poll "'$1' on the screen" oq_has_text "$1"; }
oq_wait_gone() { oq_poll "'$1' to leave the screen" oq_lacks_text "$1"; }
oq_wait_at() { oq_poll "'$3' at row $1, column $2" oq_cells_are "$1" "$2" "$3"; }

# Keys by tmux name (F1, Down, BTab, S-F1, C-Left, M-a, Escape...), or text
# typed as it is. Leave more than 25 ms between Escape and the next key, or
# the program reads them as Alt.
oq_keys() { oq_tmux send-keys -t oq "$@"; }
oq_type() { oq_tmux send-keys -t oq -l -- "$1"; }

# oq_click ROW COLUMN: a left click on a screen cell (from 1), sent as the
# mouse reports the program asked for: SGR when the pane's mouse_sgr_flag is
# set, X10 otherwise. A report far from the last one after a quiet spell
# (250 ms) reads as the pointer turning up there, not as a jump of the
# joystick, so each click keeps such a spell before it.
oq_click() {
  local row=$1 col=$2 x y
  sleep 0.3
  if [[ "$(oq_flag mouse_sgr_flag)" == 1 ]]; then
    oq_type $'\e'"[<0;$col;${row}M"
    oq_type $'\e'"[<0;$col;${row}m"
  else
    # X10: the button (0 press, 3 release), column and row, each + 32.
    x=$(printf "\\$(printf %03o $((32 + col)))")
    y=$(printf "\\$(printf %03o $((32 + row)))")
    oq_type $'\e'"[M $x$y"
    oq_type $'\e'"[M#$x$y"
  fi
}

# Waits for the pane's command to end and prints its exit status.
oq_pane_ended() {
  [[ "$(oq_flag pane_dead)" == 1 ]] || return 1
  [[ -n "$(oq_flag pane_dead_status)$(oq_flag pane_dead_signal)" ]] && return 0
  # The pane's terminal is closed but tmux has not collected the exit status.
  # When the command ends while tmux is busy with the utmp helper at that very
  # moment, its SIGCHLD is lost and the status never comes; a SIGCHLD of our
  # own to our own server makes it look again.
  local server
  server=$(oq_flag pid)
  [[ -n "$server" ]] && kill -CHLD "$server" 2>/dev/null
  return 1
}
oq_wait_dead() {
  oq_poll "the command to end" oq_pane_ended
  oq_flag pane_dead_status
}
oq_wait_exit() {
  local status
  status=$(oq_wait_dead) || exit 1
  [[ "$status" == "$1" ]] || oq_fail "exit status $status, expected $1"
}

# The terminal as a program must leave it: no mouse reporting, not on the
# alternate screen, cursor visible.
oq_expect_terminal_restored() {
  local what=${1:-after the program}
  [[ "$(oq_flag mouse_any_flag)" == 0 ]] || oq_fail "$what: mouse reporting still on"
  [[ "$(oq_flag mouse_all_flag)" == 0 ]] || oq_fail "$what: any-motion mouse tracking still on"
  [[ "$(oq_flag alternate_on)" == 0 ]] || oq_fail "$what: still on the alternate screen"
  [[ "$(oq_flag cursor_flag)" == 1 ]] || oq_fail "$what: cursor still hidden"
}

oq_pass() { echo "${1:-e2e}: ok"; }
