# shellcheck shell=bash
# Shared helpers of the end-to-end tests, sourced by tests/e2e/*_test.sh.
# Each oq_start runs one command in a private tmux server (its own socket, no
# config) in an 80 x 25 pane, or one of the size given, with TERM=$OQ_TERM
# (tmux-256color unless set) and LC_ALL=C.UTF-8; the pane stays after the
# command ends so that its exit status can be read. The sockets live in a directory of the script's own,
# which goes, with every server still listening there, when the script ends.
# Every wait polls with a time-out (OQ_TIMEOUT seconds, default 10); nothing
# waits for the program by a fixed sleep (oq_click only spaces out its mouse
# reports). The server is killed when the script exits. oq_picture (at the
# end) compares a screen at any size with the same screen at 80 x 25.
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
shopt -s extglob       # *(...) in the colour-stripping patterns below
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
  local size
  size=$(oq_tmux display-message -p -t oq '#{pane_width}x#{pane_height}' 2>/dev/null)
  echo "FAIL: $*" >&2
  echo "--- screen${size:+ ($size)} ---" >&2
  oq_tmux capture-pane -p -N -t oq >&2 2>/dev/null
  # What scrolled off, or was pushed up by a clear of the screen.
  echo "--- above it ($(oq_tmux display-message -p -t oq '#{history_size}' 2>/dev/null) lines) ---" >&2
  oq_tmux capture-pane -p -N -t oq -S -40 -E -1 >&2 2>/dev/null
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

# --- The picture at every terminal size ---------------------------------------
# The program draws one 80 x 25 picture whatever the terminal's size: at the
# top left, with nothing beside or below it but spaces. oq_picture NAME in an
# 80 x 25 pane keeps the screen, once it has settled, as NAME's picture; once
# NAME has one, oq_picture NAME at any size waits until the pane shows it at
# the top left, cell for cell and colour for colour, with only spaces (of any
# background) right of column 80 and below row 25. The pictures last until
# the script ends, so a script runs its screens at 80 x 25 first and then
# again at the sizes that follow it in OQ_SIZES:
#
#   for size in "${OQ_SIZES[@]}"; do
#     oq_start "$PROGRAM /nl" $size
#     oq_wait_text "O Q U I L A N E"
#     oq_picture menu
#     ...
#   done
# shellcheck disable=SC2034 # read by the scripts that source this file
OQ_SIZES=("80 25" "132 43" "81 26")
OQ_PICTURES="$OQ_SOCK_DIR/pictures"
mkdir -p "$OQ_PICTURES" || exit 1
OQ_ROWS=()

# The pane's rows into OQ_ROWS, with their colours as SGR sequences. Each row
# is captured on its own, so that its sequences start from the default
# colours and not from the last cell of the row above, which lies outside the
# picture in a wider pane: a row's first 80 cells then give the same text at
# every width, and a wider row the same text with more after it.
oq_capture_rows() {
  local args=() r height
  height=$(oq_flag pane_height) || return 1
  for ((r = 0; r < height; r++)); do
    ((r == 0)) || args+=(";")
    args+=(capture-pane -p -e -N -t oq -S "$r" -E "$r")
  done
  mapfile -t OQ_ROWS < <(oq_tmux "${args[@]}")
  ((${#OQ_ROWS[@]} == height))
}

oq_plain() { printf '%s' "${1//$'\e['*([0-9;:])m/}"; }
oq_blank() { local plain; plain=$(oq_plain "$1"); [[ -z "${plain// /}" ]]; }

OQ_LAST_ROWS=
oq_settled() {
  local before=$OQ_LAST_ROWS
  oq_capture_rows || return 1
  OQ_LAST_ROWS=$(printf '%s\n' "${OQ_ROWS[@]}")
  [[ "$OQ_LAST_ROWS" == "$before" ]]
}

# Whether the pane shows picture NAME; OQ_PICTURE_WRONG says where it does not.
OQ_PICTURE_WRONG=
oq_shows_picture() {  # name
  local want=() r width rest
  mapfile -t want <"$OQ_PICTURES/$1"
  width=$(oq_flag pane_width) || return 1
  OQ_PICTURE_WRONG="the pane is ${width} columns wide"
  ((width >= 80)) || return 1
  OQ_PICTURE_WRONG="the pane's rows could not be read"
  oq_capture_rows || return 1
  OQ_PICTURE_WRONG="the pane has ${#OQ_ROWS[@]} rows"
  ((${#OQ_ROWS[@]} >= 25)) || return 1
  for ((r = 0; r < 25; r++)); do
    if [[ "${OQ_ROWS[r]}" != "${want[r]}"* ]]; then
      if [[ "$(oq_plain "${OQ_ROWS[r]}")" == "$(oq_plain "${want[r]}")"* ]]; then
        OQ_PICTURE_WRONG="row $((r + 1)) has the right text in the wrong colours"
      else
        OQ_PICTURE_WRONG="row $((r + 1)) is
  $(oq_plain "${OQ_ROWS[r]}")
and should begin
  $(oq_plain "${want[r]}")"
      fi
      return 1
    fi
    rest=${OQ_ROWS[r]:${#want[r]}}
    OQ_PICTURE_WRONG="row $((r + 1)) shows '$(oq_plain "$rest")' right of column 80"
    oq_blank "$rest" || return 1
  done
  for ((r = 25; r < ${#OQ_ROWS[@]}; r++)); do
    OQ_PICTURE_WRONG="row $((r + 1)), below the picture, shows '$(oq_plain "${OQ_ROWS[r]}")'"
    oq_blank "${OQ_ROWS[r]}" || return 1
  done
}

# oq_picture NAME [TIMES]: keeps NAME's picture, or waits until the pane
# shows it at TIMES polls in a row (1 unless told): a screen that has just
# been resized may show the picture for a moment before the program has
# painted it anew.
oq_picture() {
  local name=$1 times=${2:-1} i held=0 size
  if [[ ! -f "$OQ_PICTURES/$name" ]]; then
    size=$(oq_flag pane_width)x$(oq_flag pane_height)
    [[ "$size" == 80x25 ]] || oq_fail "picture $name is first met at $size, not at 80x25"
    OQ_LAST_ROWS=
    oq_poll "the screen to settle for picture $name" oq_settled
    printf '%s\n' "$OQ_LAST_ROWS" >"$OQ_PICTURES/$name"
    return 0
  fi
  for ((i = 0; i < OQ_TIMEOUT * 10; i++)); do
    if oq_shows_picture "$name"; then
      ((++held >= times)) && return 0
    else
      held=0
    fi
    sleep 0.1
  done
  oq_fail "picture $name at $(oq_flag pane_width)x$(oq_flag pane_height): $OQ_PICTURE_WRONG"
}

# oq_resize COLUMNS ROWS: the terminal of the running program.
oq_resize() { oq_tmux resize-window -t oq -x "$1" -y "$2" || oq_fail "cannot resize to $1x$2"; }
