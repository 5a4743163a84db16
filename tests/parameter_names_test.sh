#!/usr/bin/env bash
# Every parameterised case of the test programs prints its parameter as a
# short readable name. For a type it has no printer for, GoogleTest prints the
# object's raw bytes (addresses among them, different in every build), which
# then fill every failure message of the case and CTest's listing.
# Usage: parameter_names_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: parameter_names_test.sh BUILD_DIR}" && pwd) || exit 1
programs=("$BUILD"/tests/oq_*_tests)
[ -x "${programs[0]}" ] || { echo "FAIL: no test programs in $BUILD/tests" >&2; exit 1; }

failed=0
for program in "${programs[@]}"; do
  if ! list=$("$program" --gtest_list_tests); then
    echo "FAIL: $(basename "$program") cannot list its tests" >&2
    failed=1
    continue
  fi
  bad=$(LC_ALL=C awk '
    /# (GetParam\(\)|TypeParam) = / {
      value = $0
      sub(/.*# (GetParam\(\)|TypeParam) = /, "", value)
      if (value ~ /^[0-9]+-byte object </ || value ~ /[^ -~]/ || length(value) > 60) print
    }' <<<"$list")
  if [ -n "$bad" ]; then
    echo "FAIL: $(basename "$program") has parameters without a printer of their own:" >&2
    echo "$bad" >&2
    failed=1
  fi
done
exit "$failed"
