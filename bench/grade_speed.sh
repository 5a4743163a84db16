#!/usr/bin/env bash
# Times `oquilane-make --grade` on the whole collection (the six sources of
# data/, loading the default list's common words included) on one core,
# against its target of 1 s. Each run is the program itself under
# `/usr/bin/time -v`, started by this shell, so the figures are the
# program's own: its user and system time, its wall time and its peak
# memory, as the kernel reports them when it ends. Pinned to one core with
# taskset where there is one.
#
#   bash bench/grade_speed.sh [BUILD_DIR] [RUNS]     (build/, 10)
#
# Prints every run's figures and the medians; exits 1 when the median
# processor time misses the target, 2 when something it needs is missing.
set -u
cd "$(dirname "$0")/.." || exit 2
build=${1:-build}
runs=${2:-10}
make="$build/src/shell/oquilane-make"
words=/usr/share/dict/scowl/english-words.10
target=1.0

[ -x "$make" ] || { echo "no $make: build first (bash scripts/test.sh)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time: apt-get install time" >&2; exit 2; }
[ -f "$words" ] || { echo "no $words: apt-get install scowl" >&2; exit 2; }
sources=()
for source in data/*.txt; do
  case "$source" in *.check.txt | */CMakeLists.txt) continue ;; esac
  sources+=("$source")
done
pin=()
command -v taskset >/dev/null && pin=(taskset -c 0)

report=$(mktemp /tmp/oq-grade-speed.XXXXXX) || exit 2
trap 'rm -f "$report"' EXIT
cpu=() wall=() peak=()
for ((i = 1; i <= runs; i++)); do
  /usr/bin/time -v -o "$report" "${pin[@]}" "$make" --grade "${sources[@]}" >/dev/null || {
    echo "oquilane-make --grade failed" >&2
    exit 1
  }
  user=$(awk -F': ' '/User time/ {print $2}' "$report")
  system=$(awk -F': ' '/System time/ {print $2}' "$report")
  elapsed=$(awk -F': ' '/Elapsed/ {n = split($2, p, ":"); s = 0; for (k = 1; k <= n; k++) s = s * 60 + p[k]; print s}' "$report")
  kb=$(awk -F': ' '/Maximum resident/ {print $2}' "$report")
  cpu+=("$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f", u + s }')")
  wall+=("$elapsed")
  peak+=("$kb")
  echo "run $i: ${cpu[-1]} s processor, $elapsed s wall, $kb kB peak"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
cpuMedian=$(median "${cpu[@]}")
echo "${#sources[@]} files: median $cpuMedian s processor, $(median "${wall[@]}") s wall," \
  "$(median "${peak[@]}") kB peak (target: under $target s on one core)"
awk -v c="$cpuMedian" -v t="$target" 'BEGIN { exit !(c < t) }' || { echo "missed the target" >&2; exit 1; }
