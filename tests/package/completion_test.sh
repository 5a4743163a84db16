#!/usr/bin/env bash
# oquilane-make's bash completion as bash-completion runs it: sourced with
# bash-completion's helpers, called as a Tab would call it on command lines
# in a folder of puzzle files, text files, other files and a folder. It
# offers every command of the program's usage lines, each command's options,
# puzzle files after --print and --export, puzzle and text files after
# --check and --grade, every file for a build's INPUT and --words, folders
# after -o, the format after --export, and nothing where a number, a name or
# a quotation goes.
# Skipped (77) without bash-completion.
# Usage: completion_test.sh SOURCE_DIR BUILD_DIR
set -u
SRC=$(cd "${1:?usage: completion_test.sh SOURCE_DIR BUILD_DIR}" && pwd) || exit 1
BUILD=$(cd "${2:?usage: completion_test.sh SOURCE_DIR BUILD_DIR}" && pwd) || exit 1
helpers=/usr/share/bash-completion/bash_completion
[ -r "$helpers" ] || { echo "bash-completion is not installed"; exit 77; }
MAKE="$BUILD/src/shell/oquilane-make"
[ -x "$MAKE" ] || { echo "FAIL: no program at $MAKE" >&2; exit 1; }

# shellcheck source=/dev/null
source "$helpers"
# shellcheck source=packaging/completion/oquilane-make
source "$SRC/packaging/completion/oquilane-make"
[[ "$(complete -p oquilane-make)" == *"-F _oquilane_make "* ]] ||
  { echo "FAIL: sourcing the completion does not register it for oquilane-make" >&2; exit 1; }

work=$(mktemp -d /tmp/oq-completion-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir sub
touch CLASSICS.OQL sea.oql Mixed.Oql classics.txt notes.TXT picture.png

failed=0
# offered WORD...: what the completion offers for the last word of the
# command line oquilane-make WORD..., sorted, on one line.
offered() {
  COMP_WORDS=("$MAKE" "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _oquilane_make oquilane-make "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {  # "WORDS" "OFFERED"
  local -a words
  read -r -a words <<<"$1"
  [[ "$1" == *" " || -z "$1" ]] && words+=("")
  local got
  got=$(offered "${words[@]}")
  if [[ "$got" != "$2" ]]; then
    echo "FAIL: oquilane-make $1| offers '$got', not '$2'" >&2
    failed=1
  fi
}

# Every command of the usage lines, and the build's own options.
commands=$("$MAKE" --help | sed '/^$/q' | grep -o -- '^\(usage:\)\? *oquilane-make --[a-z-]*' |
  grep -o -- '--[a-z-]*$' | sort -u | tr '\n' ' ')
[[ "$commands" == *--check* && "$commands" == *--print* ]] || { echo "FAIL: no commands in --help: $commands" >&2; exit 1; }
read -r -a listed <<<"$commands"
expect "--" "$(printf '%s\n' "${listed[@]}" --force | sort -u | tr '\n' ' ' | sed 's/ $//')"
expect "--p" "--print"

all="CLASSICS.OQL Mixed.Oql classics.txt notes.TXT picture.png sea.oql sub"
puzzles="CLASSICS.OQL Mixed.Oql sea.oql sub"
puzzles_and_texts="CLASSICS.OQL Mixed.Oql classics.txt notes.TXT sea.oql sub"
expect "" "$all"
expect "--force " "$all"
expect "classics.txt " ""
expect "--force classics.txt MINE " ""
expect "--layout " ""
expect "--print " "$puzzles"
expect "--print C" "CLASSICS.OQL"
expect "--print --" "--all-words --common-size --list-size --solution --words"
expect "--print --words " "$all"
expect "--print CLASSICS.OQL " ""
expect "--check " "$puzzles_and_texts"
expect "--check -" "--all-words --common-size --hide-punctuation --limit --list-size --run-time-limit --time-limit --words -j"
expect "--check --words " "$all"
expect "--check --limit " ""
expect "--check -j 4 --time-limit " ""
expect "--check -j 4 --limit 3 " "$puzzles_and_texts"
expect "--grade " "$puzzles_and_texts"
expect "--grade CLASSICS.OQL " "$puzzles_and_texts"
expect "--grade --words " "$all"
expect "--export " "html jpz"
expect "--export h" "html"
expect "--export jpz " "$puzzles"
expect "--export html " "$puzzles"
expect "--export html CLASSICS.OQL -o " "sub"
expect "--export jpz CLASSICS.OQL 1 2 -" "-o"
expect "--export jpz CLASSICS.OQL -o " "sub"
expect "--help " ""
exit "$failed"
