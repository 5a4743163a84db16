#!/usr/bin/env bash
# Tries the README's quick start on a fresh Debian machine: a minimal root
# (debootstrap --variant=minbase) of a Debian release (this machine's own
# unless --release names another), made from the archive of this machine's
# own apt sources, with only git added. The committed tree
# (HEAD, not the working files) is cloned into it, and inside it, as root with
# a bare login environment and no terminal, the test command runs exactly as
# the README gives it, then the play command in tmux until the main menu
# shows and Quit ends it with exit status 0. Prints each command's time and
# its closing lines; the whole logs stay in the cache folder below.
#
# The minimal root of each release is kept in /var/cache/oquilane-fresh-machine
# and made anew when it is older than a week; every run works on a copy of it, which goes
# when the run ends. Only /proc and a private /dev/pts are mounted in the
# copy, and they are unmounted, and whatever still runs inside is killed, on
# every way out.
#
# The release's suites (RELEASE, RELEASE-updates, RELEASE-security) are this
# machine's own with its release's name changed, unless its apt sources name
# them already. This machine's debootstrap and debian-archive-keyring must
# know the release (Debian 12's know Debian 13, trixie).
#
# Exit status: 0 when both commands kept the README's promise; 75 when the
# Debian archive cannot be reached (said in one line); 1 otherwise.
# Usage (as root): scripts/fresh-machine.sh [--release CODENAME]
#   e.g. --release trixie; the default is this machine's own (bookworm here)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

say() { echo "fresh-machine: $*"; }
die() {
  echo "fresh-machine: $*" >&2
  exit 1
}
now() { echo "${EPOCHREALTIME%.*}"; }
# The screen's lines without the blank ones at the end.
trim() { awk 'NF { n = NR } { l[NR] = $0 } END { for (i = 1; i <= n; i++) print l[i] }'; }
export LC_ALL=C.UTF-8  # ${line:col:len} counts the screen's characters

[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot, mount)"
own=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$own" ] || die "/etc/os-release names no Debian release"
codename=$own
while [ $# -gt 0 ]; do
  case $1 in
    --release) [ $# -ge 2 ] || die "--release needs a Debian release's code name"; codename=$2; shift 2 ;;
    --release=*) codename=${1#--release=}; shift ;;
    *) die "unknown argument: $1 (usage: scripts/fresh-machine.sh [--release CODENAME])" ;;
  esac
done
[[ "$codename" =~ ^[a-z]+$ ]] || die "not a Debian release's code name: '$codename'"
head=$(git -C "$repo" rev-parse HEAD) || die "$repo is not a git checkout"

# "URI SUITE COMPONENTS..." for each binary source this machine's apt uses,
# from both the one-line and the deb822 formats.
apt_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" {
      i = 2
      if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      line = $i
      for (j = i + 1; j <= NF && $j !~ /^#/; j++) line = line " " $j
      print line
    }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush(  u, s, n, m, a, b, c) {
        if (f["types"] ~ /(^|[ \t])deb([ \t]|$)/ && tolower(f["enabled"]) !~ /no/) {
          c = f["components"]; gsub(/^[ \t]+|[ \t]+$/, "", c); gsub(/[ \t]+/, " ", c)
          n = split(f["uris"], u); m = split(f["suites"], s)
          for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b], c
        }
        split("", f); key = ""
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (key != "") f[key] = f[key] " " $0; next }
      { i = index($0, ":"); key = tolower(substr($0, 1, i - 1)); f[key] = substr($0, i + 1) }
      END { flush() }' "$f"
  done
}
# A release's own suites (bookworm, bookworm-updates, bookworm-security...).
suites_of() { apt_sources | awk -v c="$1" '$2 == c || index($2, c "-") == 1' | sort -u; }
sources=$(suites_of "$codename")
own_sources=$(suites_of "$own")
# Another release comes from the same archive as this machine's, in suites of
# the same kinds.
[ -n "$sources" ] ||
  sources=$(awk -v o="$own" -v c="$codename" '{ sub("^" o, c, $2); print }' <<<"$own_sources")
mirror=$(awk -v c="$codename" '$2 == c { print $1; exit }' <<<"$sources")
mirror=${mirror%/}
[ -n "$mirror" ] || die "this machine's apt sources have no Debian archive for $codename"
own_mirror=$(awk -v c="$own" '$2 == c { print $1; exit }' <<<"$own_sources")
own_mirror=${own_mirror%/}

cache=/var/cache/oquilane-fresh-machine
base=$cache/$codename-minbase
logs=$cache/logs/$codename
mkdir -p "$cache" "$logs"
work=
building=
# The long steps run in the background so that a signal is handled at once
# rather than when the step ends.
bg=
run() {
  local s=0
  "$@" &
  bg=$!
  wait "$bg" || s=$?
  bg=
  return "$s"
}
# Whatever runs with its root inside $1 (a tmux server, a test left over).
procs_in() {
  local p link
  for p in /proc/[0-9]*; do
    link=$(readlink "$p/root" 2>/dev/null) || continue
    [[ "$link" == "$1" || "$link" == "$1"/* ]] && echo "${p#/proc/}"
  done
  return 0
}
mounts_under() {
  awk -v r="$1" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
release() {  # ROOT: stop what runs inside, then unmount everything there
  local pids m i
  pids=$(procs_in "$1")
  if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null
    for ((i = 0; i < 50; i++)); do
      [ -n "$(procs_in "$1")" ] || break
      sleep 0.1
    done
    pids=$(procs_in "$1")
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null
  fi
  for m in $(mounts_under "$1"); do
    umount "$m" 2>/dev/null || umount -l "$m"
  done
  [ -z "$(mounts_under "$1")" ]
}
cleanup() {
  local status=$? dir
  trap - EXIT
  set +e
  if [ -n "$bg" ]; then
    kill "$bg" 2>/dev/null
    wait "$bg" 2>/dev/null
  fi
  for dir in "$work" "$building"; do
    [ -n "$dir" ] && [ -d "$dir" ] || continue
    if release "$dir"; then
      rm -rf --one-file-system "$dir"
    else
      echo "fresh-machine: $dir is still mounted; left in place" >&2
      status=1
    fi
  done
  exit "$status"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# Without the archive neither debootstrap nor the test command can install a
# thing: that is the network's fault, not the README's, and said as such.
reachable() {  # ARCHIVE RELEASE
  local probe s=0
  probe=$(mktemp "$cache/probe.XXXXXX")
  timeout 120 /usr/lib/apt/apt-helper download-file "$1/dists/$2/Release" "$probe" \
    >/dev/null 2>&1 || s=1
  rm -f "$probe"
  return "$s"
}
if ! reachable "$mirror" "$codename"; then
  # A release the archive does not have is a wrong name, not the network.
  [ -n "$own_mirror" ] && [ "$codename" != "$own" ] && reachable "$own_mirror" "$own" &&
    die "the Debian archive ($mirror) has no release $codename"
  echo "fresh-machine: the Debian archive ($mirror) cannot be reached; the fresh machine was not tried"
  exit 75
fi

# --- The minimal root, made at most a week ago ------------------------------
started=$(now)
exec 9>"$cache/lock"
flock 9  # another run may be making it
stamp=$base/created
made=$(cat "$stamp" 2>/dev/null || true)
if [[ "$made" =~ ^[0-9]+$ ]] && (($(now) - made <= 7 * 24 * 3600)) && [ -x "$base/root/usr/bin/git" ]; then
  say "reusing the minimal Debian $codename root made $(date -d "@$made" '+%F %R')"
else
  if ! command -v debootstrap >/dev/null; then
    say "installing debootstrap on this machine ..."
    apt_log=$logs/debootstrap-install.log
    apt_host() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" >>"$apt_log" 2>&1; }
    : >"$apt_log"
    apt_host update && apt_host install -y debootstrap ||
      { tail -n 20 "$apt_log" >&2; die "cannot install debootstrap"; }
  fi
  [ -e "/usr/share/debootstrap/scripts/$codename" ] ||
    die "this machine's debootstrap does not know Debian $codename (a newer one may)"
  say "making a minimal Debian $codename root from $mirror, with git ..."
  building=$(mktemp -d "$cache/making.XXXXXX")
  if ! run debootstrap --variant=minbase --include=git "$codename" "$building/root" "$mirror" \
    >"$logs/debootstrap.log" 2>&1; then
    tail -n 20 "$logs/debootstrap.log" >&2
    die "debootstrap failed (the whole log: $logs/debootstrap.log)"
  fi
  # The release's updates and security suites too, as on an installed machine.
  awk '{ print "deb " $0 }' <<<"$sources" >"$building/root/etc/apt/sources.list"
  rm -rf --one-file-system "$base"
  date +%s >"$building/created"
  mv "$building" "$base"
  building=
  say "made it in $(($(now) - started)) s"
fi

# --- A copy of it for this run, with the committed tree ---------------------
work=$(mktemp -d /var/tmp/oquilane-fresh-machine.XXXXXX)
root=$work/root
run cp -a "$base/root" "$root"
flock -u 9
exec 9>&-
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-hardlinks --no-checkout "$repo" "$root/root/oquilane"
git -C "$root/root/oquilane" fetch -q "$repo" "$head"
git -C "$root/root/oquilane" checkout -q --detach "$head"
mount -t proc proc "$root/proc"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620,gid=5 devpts "$root/dev/pts"
say "copied the root and cloned the committed tree ($(git -C "$repo" log -1 --format=%h "$head")) into it in $(($(now) - started)) s"

# A root login's environment, with no terminal and no standard input.
inside() {
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" </dev/null
}
failed=0

# --- The test command --------------------------------------------------------
say "bash scripts/test.sh ..."
log=$logs/test.log
t0=$(now)
# Each line with the second it came, to tell the packages, the build and the
# tests apart afterwards.
test_command() {
  inside bash -c 'cd /root/oquilane && bash scripts/test.sh' 2>&1 |
    while IFS= read -r line; do printf '%s %s\n' "${EPOCHREALTIME%.*}" "$line"; done
  return "${PIPESTATUS[0]}"
}
status=0
run test_command >"$log.timed" || status=$?
t1=$(now)
cut -d' ' -f2- "$log.timed" >"$log"
first_at() { awk -v re="$1" -v d="$2" '{ t = $1; sub(/^[0-9]+ /, "") } $0 ~ re { print t; found = 1; exit } END { if (!found) print d }' "$log.timed"; }
build_at=$(first_at '^\[ *[0-9]+%\] ' "$t1")
tests_at=$(first_at '^Test project ' "$t1")
echo "--- bash scripts/test.sh: exit status $status after $((t1 - t0)) s" \
  "(packages and configuring $((build_at - t0)) s, build $((tests_at - build_at)) s, tests $((t1 - tests_at)) s)"
if [ "$status" -eq 0 ]; then tail -n 12 "$log"; else tail -n 60 "$log"; fi
echo "--- (the whole output: $log)"
[ "$status" -eq 0 ] || failed=1

# --- The play command, in tmux inside the root --------------------------------
say "bash scripts/play.sh in an 80 x 25 tmux ..."
screen_log=$logs/play.screen
t0=$(now)
tmux_in() { inside tmux -S /tmp/fresh-machine.tmux -f /dev/null "$@"; }
# The pane's shell writes the play command's exit status here when it ends.
# tmux's own #{pane_dead_status} cannot be trusted for it: now and then the
# pane dies and tmux never records a status.
status_file=$root/tmp/fresh-machine.play-status
played() { [ -s "$status_file" ]; }
play_failed() {
  echo "--- bash scripts/play.sh: $* after $(($(now) - t0)) s; the screen:"
  tmux_in capture-pane -p -t play 2>/dev/null | tee "$screen_log" | trim
  failed=1
}
if ! tmux_in start-server \; set-option -g remain-on-exit on \; \
  set-option -g default-terminal tmux-256color \; \
  new-session -d -s play -x 80 -y 25 'cd /root/oquilane && bash scripts/play.sh
    echo $? >/tmp/fresh-machine.play-status.new
    mv /tmp/fresh-machine.play-status.new /tmp/fresh-machine.play-status'; then
  echo "--- bash scripts/play.sh: tmux cannot start inside the root"
  failed=1
else
  # The logo waits for a key, then its closing mark for another one.
  menu_at=
  keyed_logo=0
  keyed_mark=0
  deadline=$(($(now) + 900))
  while (($(now) < deadline)); do
    screen=$(tmux_in capture-pane -p -t play 2>/dev/null) || break
    played && break
    [ "$(tmux_in display-message -p -t play '#{pane_dead}' 2>/dev/null)" = 1 ] && break
    if grep -q "O Q U I L A N E" <<<"$screen" && grep -q "F4 Quit" <<<"$screen"; then
      menu_at=$(now)
      break
    fi
    if ((!keyed_logo)) && grep -q "Online id" <<<"$screen"; then
      tmux_in send-keys -t play x
      keyed_logo=1
    fi
    mark=$(sed -n 16p <<<"$screen")
    if ((keyed_logo && !keyed_mark)) && [ "${mark:76:2}" = tm ]; then
      tmux_in send-keys -t play x
      keyed_mark=1
    fi
    sleep 0.5
  done
  if [ -z "$menu_at" ]; then
    play_failed "no main menu"
  else
    tmux_in send-keys -t play F4
    for ((i = 0; i < 100; i++)); do
      played && break
      sleep 0.1
    done
    exit_status=$(cat "$status_file" 2>/dev/null || true)
    if [ "$exit_status" = 0 ]; then
      echo "--- bash scripts/play.sh: main menu after $((menu_at - t0)) s; Quit: exit status 0; the screen:"
      tmux_in capture-pane -p -t play | tee "$screen_log" | trim | tail -n 6
    elif [ -n "$exit_status" ]; then
      play_failed "Quit ended it with exit status $exit_status"
    else
      play_failed "Quit did not end it within 10 s"
    fi
  fi
  tmux_in kill-server 2>/dev/null || true
fi

say "$( ((failed)) && echo FAILED || echo passed) in $(($(now) - started)) s in all"
exit "$failed"
