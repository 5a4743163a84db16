#!/usr/bin/env bash
# Makes sure the Debian packages the build and the tests need are installed.
# As root it installs what is missing; otherwise it prints the one apt-get line
# that is needed and fails. With the argument "fuzz", also clang and its
# runtime libraries (libFuzzer, the sanitizers) for scripts/fuzz.sh.
set -euo pipefail
# groff-base checks the man pages; dpkg-dev's dpkg-shlibdeps gives the Debian
# package its Depends, and cpack finds the programs to hand it with file,
# which a minimal Debian root lacks and nothing above pulls in; scowl holds
# the word lists of oquilane-make --check, graded by commonness, and
# wamerican the list it falls back on; ncurses-term holds the entries of
# st, mlterm and the other emulators whose leaving bytes and blocks the
# terminal tests pin (a minimal root has only xterm's, tmux's and a few more);
# libncurses-dev's libtinfo and term.h are only what the test of the
# terminfo reader compares it with: the programs link no library of ncurses;
# desktop-file-utils and appstream validate the menu entries and the AppStream
# file, bash-completion runs oquilane-make's completion in its test, and
# chromium plays the web pages of oquilane-make --export html in theirs
# (driven from node, where the machine has it: scripts/npm_deps.sh).
packages=(cmake make g++ libncurses-dev libgtest-dev tmux groff-base dpkg-dev file scowl wamerican ncurses-term
  desktop-file-utils appstream bash-completion chromium)
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == *"ok installed"* ]] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  # A machine fresh from its installer may be running its own updates: wait
  # for their lock instead of failing at once.
  lock=(-o DPkg::Lock::Timeout=600)
  apt-get "${lock[@]}" update
  apt-get "${lock[@]}" install -y "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
