#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer, AddressSanitizer
# and UBSan in build-fuzz/ and runs each for SECONDS (default 60), starting
# from its committed seeds in fuzz/corpus/TARGET. What a run finds is kept in
# build-fuzz/corpus/TARGET and its log in build-fuzz/TARGET.log; an input
# that breaks a target is written to build-fuzz/artifacts/ and the script
# fails.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   TARGET: the NAME of a fuzz/NAME_fuzzer.cpp (default: all of them)
# Replay one input: build-fuzz/fuzz/oq_fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh fuzz
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzzer.cpp; do
    name=${source#fuzz/}
    targets+=("${name%_fuzzer.cpp}")
  done
fi
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DOQ_FUZZ=ON -DOQ_BUILD_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/oq_fuzz_}"

# Absolute paths: a target that crashes does so inside its scratch directory.
root=$(pwd)
mkdir -p build-fuzz/artifacts
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for target in "${targets[@]}"; do
  corpus=$root/build-fuzz/corpus/$target
  mkdir -p "$corpus"
  echo "== $target: ${seconds} s"
  log=$root/build-fuzz/$target.log
  # The first directory takes what the run finds; the seeds are only read.
  status=0
  "$root/build-fuzz/fuzz/oq_fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$root/build-fuzz/artifacts/$target-" -print_final_stats=1 >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::(number_of_executed_units|peak_rss_mb))' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log" >&2
    echo "$target failed (status $status): the input is in build-fuzz/artifacts/, the log in $log" >&2
    exit 1
  fi
done
