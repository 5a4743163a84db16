#!/usr/bin/env bash
# Builds everything and runs every test (unit suites and the tmux end-to-end
# tests). Pass --sanitize to build with AddressSanitizer and UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  flags=(-DOQ_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$build" "${flags[@]}" >/dev/null
bash scripts/npm_deps.sh "$build"
cmake --build "$build" -j "$jobs"
status=0
ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
# CTest lists a skipped test without the reason the test gave; print it.
awk '
  / Test: / { name = $3 }
  /: Skipped$/ { skipping = 1; reason = ""; next }
  skipping && /^\[  SKIPPED \]/ { print "  " name ": " reason; skipping = 0; next }
  skipping { reason = reason (reason == "" ? "" : " ") $0 }
' "$build/Testing/Temporary/LastTest.log" | sort >"$build/skipped.txt"
if [ -s "$build/skipped.txt" ]; then
  echo "Skipped, with the reason each test gave:"
  cat "$build/skipped.txt"
fi
exit "$status"
