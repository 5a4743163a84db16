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
# On a terminal the passing tests share one line, cut to the terminal's
# width, rather than a line each padded to the longest test name; a failed or
# skipped test gets a line of its own with its whole name, and its output,
# the skips and the summary come as CTest prints them.
one_line_progress() {
  local line head name tail room shown=0 cols
  local result='^( *[0-9]+/[0-9]+ Test +#[0-9]+: )(.*[^ .]) \.+ *(.*)$'
  cols=$(tput cols 2>/dev/null || echo 80)
  while IFS= read -r line; do
    if [[ "$line" =~ $result ]]; then
      head=${BASH_REMATCH[1]} name=${BASH_REMATCH[2]} tail=${BASH_REMATCH[3]}
      while [[ "$tail" == *"  "* ]]; do tail=${tail//  / }; done
      ((shown)) && printf '\r\033[K'
      shown=0
      if [[ "$tail" != Passed* ]]; then
        printf '%s%s  %s\n' "$head" "$name" "$tail"
        continue
      fi
      room=$((cols - 3 - ${#head} - ${#tail}))
      ((${#name} <= room)) || name="${name:0:room-2}.."
      printf '%s%s  %s' "$head" "$name" "$tail"
      shown=1
    elif [[ "$line" =~ ^\ +Start\ +[0-9]+: ]]; then
      continue
    else
      ((shown)) && printf '\r\033[K'
      shown=0
      printf '%s\n' "$line"
    fi
  done
  ((!shown)) || printf '\n'
}
status=0
if [ -t 1 ]; then
  ctest --test-dir "$build" --output-on-failure -j "$jobs" | one_line_progress || status=$?
else
  ctest --test-dir "$build" --output-on-failure -j "$jobs" || status=$?
fi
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
