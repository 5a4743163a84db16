#!/usr/bin/env bash
# Builds the programs and starts oquilane in the play/ folder, which holds a
# copy of the sample puzzle file (copied only when absent, so that positions
# saved there survive a rebuild). Arguments are passed on, e.g. /nl.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build >/dev/null
cmake --build build -j "$jobs" --target oquilane oquilane-play oq_sample_data >/dev/null
mkdir -p play
for f in build/data/*.OQL; do
  [ -e "$f" ] || continue
  [ -e "play/$(basename "$f")" ] || cp "$f" play/
done
cd play
exec ../build/src/shell/oquilane "$@"
