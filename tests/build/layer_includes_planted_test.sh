#!/usr/bin/env bash
# layer_includes_test.sh finds each kind of crossing planted in a copy of the
# tree: a check that stopped seeing includes would otherwise pass for ever.
# Usage: layer_includes_planted_test.sh SOURCE_DIR BUILD_DIR
set -u
SRC=${1:?usage: layer_includes_planted_test.sh SOURCE_DIR BUILD_DIR}
BUILD=${2:?usage: layer_includes_planted_test.sh SOURCE_DIR BUILD_DIR}
SRC=$(realpath "$SRC") BUILD=$(realpath "$BUILD")
CHECK=$SRC/tests/build/layer_includes_test.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# Each case: a file of the tree and a line put at its top ("-" for none), a
# line added to the link table ("-" for none), and what the report must say.
# The climbing paths are put together, so that no search of the tree for
# such includes takes these for real ones.
up=..
CASES=(
  "src/compose/word_list.cpp|#include \"$up/tui/keyboard.h\"|-|src/compose/word_list.cpp: an include by a path of its own"
  "tests/text/text_helpers_test.cpp|#include \"$up/$up/src/tui/keyboard.h\"|-|tests/text/text_helpers_test.cpp: an include by a path of its own"
  'fuzz/make_input_fuzzer.cpp|#include "/usr/include/stdio.h"|-|fuzz/make_input_fuzzer.cpp: an include by a path of its own'
  'src/compose/word_list.cpp|#include "tui/keyboard.h"|-|oq_compose includes tui/ but does not link oq_tui'
  'src/compose/word_list.h|#include "tui/keyboard.h"|link oq_compose oq_tui|src/compose/word_list.h:1: includes tui/, which compose/ may not use'
  'src/make/make_tool.cpp|#include "platform/terminal/terminal_console.h"|link oq_make oq_terminal|src/make/make_tool.cpp:1: includes platform/terminal/, which make/ may not use'
  '-|-|link oq_puzzle oq_text|oq_puzzle links oq_text but includes nothing of text/'
  'src/shell/main_play.cpp|#include "creator/creator_flow.h"|-|oquilane-play includes creator/ but does not link oq_creator'
  'src/puzzle/globals.cpp|#include <tui/keyboard.h>|-|oq_puzzle includes tui/ but does not link oq_tui'
  'tests/text/text_helpers_test.cpp|#include "tui/keyboard.h"|-|oq_text_tests includes tui/ but links nothing that holds it'
  'src/text/text_helpers.cpp|#include "support/scratch_dir.h"|-|src/text/text_helpers.cpp:1: "support/scratch_dir.h" is in no library'
  'src/text/stray.cpp|#include "text/text_helpers.h"|-|src/text/stray.cpp is in no target'
)

tree=$scratch/tree
mkdir -p "$tree"
cp -r "$SRC/src" "$SRC/tests" "$SRC/fuzz" "$tree/"
out=$(bash "$CHECK" "$tree" "$BUILD") || { echo "FAIL: the unchanged tree does not pass:"; echo "$out"; exit 1; }

for case in "${CASES[@]}"; do
  IFS='|' read -r file line link expected <<<"$case"
  cp "$BUILD/link_table.txt" "$scratch/table.txt"
  [[ "$link" == - ]] || echo "$link" >>"$scratch/table.txt"
  if [[ "$file" != - ]]; then
    [[ -f "$tree/$file" ]] && cp "$tree/$file" "$scratch/kept"
    { echo "$line"; cat "$scratch/kept" 2>/dev/null; } >"$tree/$file"
  fi
  if out=$(bash "$CHECK" "$tree" "$BUILD" "$scratch/table.txt"); then
    echo "FAIL: passes with '$line' in $file and '$link' in the link table"
    status=1
  elif [[ "$out" != *"FAIL: $expected"* ]]; then
    echo "FAIL: with '$line' in $file and '$link' in the link table, the report lacks '$expected':"
    echo "$out"
    status=1
  fi
  if [[ "$file" != - ]]; then
    if [[ -f "$scratch/kept" ]]; then mv "$scratch/kept" "$tree/$file"; else rm "$tree/$file"; fi
  fi
done
exit "$status"
