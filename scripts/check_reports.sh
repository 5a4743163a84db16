#!/usr/bin/env bash
# The report of `oquilane-make --check` with the default word list on every
# puzzle source in data/, kept beside the source as NAME.check.txt, so that a
# change in the layout, the pools, the word list or the check itself shows up
# as a diff in review.
#
#   bash scripts/check_reports.sh [MAKE]          writes every report anew
#   bash scripts/check_reports.sh --compare MAKE  compares them (the test)
#
# MAKE is the oquilane-make to run, build/src/shell/oquilane-make when not
# given. Comparing fails with the differences, or with the name of a source
# that has no report or a report without its source; it is skipped (77) when
# scowl, the default word list, is not installed, since the reports are
# written with it. Either way an acrostic the check could not
# decide in its time limit is an error: its report would depend on how fast
# the machine is. The seconds each file took are printed.
set -u
cd "$(dirname "$0")/.." || exit 1

compare=0
if [ "${1:-}" = "--compare" ]; then
  compare=1
  shift
fi
make=${1:-build/src/shell/oquilane-make}
words=/usr/share/dict/scowl/english-words.10

say() { echo "check_reports: $*"; }
fail() {
  echo "check_reports: $*" >&2
  exit 1
}

[ -x "$make" ] || fail "$make is not a program; build oquilane-make first"
if [ ! -f "$words" ]; then
  reason="scowl is not installed (no $words; Debian's scowl installs it, scripts/deps.sh does)"
  [ "$compare" -eq 1 ] && { say "skipped: $reason"; exit 77; }
  fail "$reason"
fi

work=$(mktemp -d /tmp/oq-check-reports.XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT

status=0
sources=()
for source in data/*.txt; do
  case "$source" in *.check.txt | */CMakeLists.txt) continue ;; esac
  sources+=("$source")
done
[ ${#sources[@]} -gt 0 ] || fail "no puzzle sources in data/"

for source in "${sources[@]}"; do
  report=${source%.txt}.check.txt
  current="$work/$(basename "$report")"
  start=$(date +%s.%N)
  "$make" --check "$source" >"$current" 2>"$work/err"
  code=$?
  seconds=$(awk -v from="$start" -v to="$(date +%s.%N)" 'BEGIN { printf "%.2f", to - from }')
  case "$code" in
    0 | 3 | 5) ;;
    4) fail "$source: an acrostic was undecided in the time limit; see $current" ;;
    *) fail "$source: oquilane-make --check ended with $code: $(cat "$work/err")" ;;
  esac
  say "$source: $(tail -n 1 "$current") (${seconds} s)"
  if [ "$compare" -eq 0 ]; then
    cp "$current" "$report"
  elif [ ! -f "$report" ]; then
    echo "FAIL: $source has no report $report; write it with scripts/check_reports.sh" >&2
    status=1
  elif ! diff -u "$report" "$current" >"$work/diff"; then
    echo "FAIL: the check's report on $source has changed:" >&2
    cat "$work/diff" >&2
    echo "If the change is meant, write the reports anew with scripts/check_reports.sh." >&2
    status=1
  fi
done

for report in data/*.check.txt; do
  [ -e "$report" ] || continue
  [ -f "${report%.check.txt}.txt" ] || {
    echo "FAIL: $report belongs to no source in data/" >&2
    status=1
  }
done
exit "$status"
