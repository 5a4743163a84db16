#!/usr/bin/env bash
# F9 when the disk will not take the new file, in a real terminal: the
# program runs with a file-size limit far below the sample puzzle file's
# size, so writing the file anew fails halfway. A popup says that nothing was
# saved and why, play goes on, the program ends as usual with the terminal
# given back, the puzzle file is byte for byte as it was and no temporary
# file is left beside it.
# Usage: save_failure_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: save_failure_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

SAMPLE="$BUILD/data/CLASSICS.OQL"
PROGRAM="$BUILD/src/shell/oquilane"
[[ -f "$SAMPLE" ]] || oq_fail "$SAMPLE is missing (build the sample data first)"
[[ -x "$PROGRAM" ]] || oq_fail "$PROGRAM is missing"

work=$(mktemp -d /tmp/oq-save-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$SAMPLE" .
chmod u+w CLASSICS.OQL
cp CLASSICS.OQL before.bin
(($(stat -c %s CLASSICS.OQL) > 16 * 1024)) || oq_fail "the sample is too small for the limit"

# A write past the limit fails with EFBIG once SIGXFSZ is ignored; ignored
# signals stay ignored across exec.
cat >run.sh <<'EOF'
#!/usr/bin/env bash
trap '' XFSZ
ulimit -f 16
"$1" /nl
echo "AFTER-$?"
read -r line
echo "GOT-$line"
EOF

oq_start "bash $work/run.sh $(printf %q "$PROGRAM")"
oq_wait_at 14 30 "►F1 Create Oquilane"
oq_keys F2
oq_wait_at 6 36 "CLASSICS"
oq_keys Enter
oq_wait_at 13 26 "and contains 15 Acrostic(s)."
oq_keys Space
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Enter
oq_wait_at 25 6 "F1-Help"
oq_keys Space
oq_wait_at 11 25 " "
oq_keys F9
oq_wait_text " The position cannot be saved: there is no room on the disk. "
oq_keys Space
oq_wait_gone "cannot be saved"
oq_wait_at 25 6 "F1-Help"
oq_keys Escape
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Escape
oq_wait_at 15 30 "►F2 Play Oquilane"
oq_keys F4
oq_wait_text "AFTER-0"
oq_expect_terminal_restored "after the failed save"
oq_type "typed"
oq_keys Enter
oq_wait_text "GOT-typed"

cmp -s before.bin CLASSICS.OQL || oq_fail "the failed save changed the puzzle file"
leftovers=$(ls -A | grep -v -x -e before.bin -e CLASSICS.OQL -e run.sh)
[[ -z "$leftovers" ]] || oq_fail "left behind: $leftovers"
oq_pass "save failure e2e"
