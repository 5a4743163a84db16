#!/usr/bin/env bash
# Builds the programs and starts oquilane in the play/ folder, which holds a
# copy of the sample puzzle file (copied only when absent, so that positions
# saved there survive a rebuild). Arguments are passed on, e.g. /nl.
# The build shows its progress; when it fails, its errors stay on the screen
# and nothing is started.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "play.sh: $*"; }
give_up() {
  echo "play.sh: $* (the errors are above); nothing was started." >&2
  exit 1
}

bash scripts/deps.sh || give_up "the packages the build needs are missing"
jobs=$(nproc 2>/dev/null || echo 2)

say "configuring the build in build/ ..."
if ! configure_log=$(cmake -S . -B build 2>&1); then
  echo "$configure_log" >&2
  give_up "cmake could not configure the build"
fi

if [ -x build/src/shell/oquilane ]; then
  say "bringing the programs up to date ..."
else
  say "building the programs; the first build takes about half a minute ..."
fi
cmake --build build -j "$jobs" --target oquilane oquilane-play oquilane-make oq_sample_data ||
  give_up "the build failed"

mkdir -p play
for f in build/data/*.OQL; do
  [ -e "$f" ] || continue
  [ -e "play/$(basename "$f")" ] || cp "$f" play/
done
say "the programs are build/src/shell/oquilane, oquilane-play and oquilane-make;"
say "starting oquilane in play/ ..."
cd play
exec ../build/src/shell/oquilane "$@"
