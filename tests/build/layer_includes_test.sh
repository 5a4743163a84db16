#!/usr/bin/env bash
# The layers as the includes see them. A published include path keeps a
# folder's headers from a library that does not link it, but not a path
# relative to the file ("../tui/keyboard.h"), nor a folder reached through
# the link of a library that uses nothing of it, nor a constant, which leaves
# no symbol for layer_symbols_test.sh to find. So:
#  - no include in src/, tests/ or fuzz/ names a path with ".." or from "/";
#  - each library of src/ (and each program built there) links exactly the
#    libraries whose folders its files include, and each file includes only
#    folders that the table below lets its own folder use;
#  - each test program links, directly or through a library, every folder
#    that its files include;
#  - every source file of src/ belongs to a target, and every folder named by
#    an include is a library's or a test fixture's.
# The folders, the sources and the links are CMake's own, from the file the
# configure step writes (link_table.txt).
# Usage: layer_includes_test.sh SOURCE_DIR BUILD_DIR [LINK_TABLE]
set -u
SRC=${1:?usage: layer_includes_test.sh SOURCE_DIR BUILD_DIR [LINK_TABLE]}
BUILD=${2:?usage: layer_includes_test.sh SOURCE_DIR BUILD_DIR [LINK_TABLE]}
TABLE=${3:-$BUILD/link_table.txt}
[[ -r "$TABLE" ]] || { echo "FAIL: no link table at $TABLE (configure first)"; exit 1; }
TABLE=$(realpath "$TABLE")
cd "$SRC" || exit 1

# The parts of the platform that every layer above it may use, lowest first;
# each part may use those before it.
PLATFORM=(platform platform/files)
# Which folder may use which; what a folder may use, it may use with all that
# those use in turn.
LAYERS=(
  "platform/terminal: ${PLATFORM[*]}"
  "platform/headless: ${PLATFORM[*]}"
  "text: ${PLATFORM[*]}"
  "puzzle: text"
  "tui: puzzle"
  "compose: puzzle"
  "player: tui"
  "creator: tui compose"
  "make: compose"
  "shell: player creator platform/terminal"
)
for ((i = ${#PLATFORM[@]} - 1; i >= 0; --i)); do
  LAYERS=("${PLATFORM[i]}: ${PLATFORM[*]:0:i}" "${LAYERS[@]}")
done

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

declare -A direct=() allowed=()
for row in "${LAYERS[@]}"; do
  direct[${row%%:*}]=${row#*:}
done
# allowed[F]=" A B C ": every folder that F may use, however far down.
reach() {
  local folder=$1 used out=" "
  [[ -n "${allowed[$folder]+set}" ]] && return
  for used in ${direct[$folder]}; do
    reach "$used"
    out+="$used ${allowed[$used]# }"
  done
  allowed[$folder]=$out
}
for folder in "${!direct[@]}"; do reach "$folder"; done

# The link table: folder LIBRARY FOLDER, target T, source T FILE, link T LIB.
declare -A foldersOf=() libraryOf=() isTarget=() links=() ownerOf=()
while read -r kind a b; do
  case $kind in
    folder) foldersOf[$a]="${foldersOf[$a]:-} $b" libraryOf[$b]=$a ;;
    target) isTarget[$a]=1 ;;
    source) ownerOf[$b]="${ownerOf[$b]:-} $a" ;;
    link) links[$a]="${links[$a]:-} $b" ;;
  esac
done <"$TABLE"

for folder in "${!libraryOf[@]}"; do
  [[ -n "${direct[$folder]+set}" ]] || fail "the library folder $folder has no row in the layer table"
done

# "FILE:LINE:PATH" of each include with a folder in FILE..., PATH starting
# with < for an include of the system's kind.
includes() {
  grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]*/[^"]*"|<[^>]*/[^>]*>)' "$@" 2>/dev/null |
    sed -E 's/^([^:]*:[0-9]+):[^"<]*"([^"]*)".*/\1:\2/; s/^([^:]*:[0-9]+):[^"<]*<([^>]*)>.*/\1:<\2/'
}

# FOLDER=the library folder whose headers PATH names (the longest one that
# is PATH's directory or holds it), or empty.
folderOfInclude() {
  local dir=${1%/*}
  FOLDER=
  while [[ -n "$dir" ]]; do
    [[ -n "${libraryOf[$dir]+set}" ]] && { FOLDER=$dir; return; }
    [[ "$dir" == */* ]] || return
    dir=${dir%/*}
  done
}

# 1. No path relative to the including file, nor from the root.
while IFS= read -r hit; do
  fail "${hit%%:*}: an include by a path of its own, not by its folder: ${hit#*:}"
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*\.\.|/)' \
           --include='*.h' --include='*.cpp' src tests fuzz)

# 2. Every source file of src/ is some target's.
while IFS= read -r file; do
  [[ -n "${ownerOf[$file]+set}" ]] || fail "$file is in no target of the build"
done < <(find src -name '*.cpp' | sort)

# USED=the folders that FILE... include, as " A B "; with a layer check, each
# is one that the including file's folder may use. An include that names no
# library's folder is reported. In tests/ and fuzz/ a fixture header of
# tests/ comes first, as on their include path.
usedFolders() {
  local layerCheck=$1 hit file path own system
  shift
  USED=" "
  while IFS= read -r hit; do
    file=${hit%%:*} path=${hit#*:*:}
    [[ "$path" == *..* || "$path" == /* || "$path" == \</* ]] && continue  # reported above
    system=0
    [[ "$path" == \<* ]] && system=1 path=${path#<}
    [[ "$file" != src/* && -f "tests/$path" ]] && continue
    folderOfInclude "$path"
    if [[ -z "$FOLDER" ]]; then
      ((system)) || fail "${hit%:*}: \"$path\" is in no library's folder"
      continue
    fi
    [[ "$USED" == *" $FOLDER "* ]] || USED+="$FOLDER "
    ((layerCheck)) || continue
    own=${file#src/}
    own=${own%/*}
    [[ "$FOLDER" == "$own" || "${allowed[$own]:-}" == *" $FOLDER "* ]] ||
      fail "${hit%:*}: includes $FOLDER/, which $own/ may not use"
  done < <(includes "$@")
}

# NAMES=LIBRARY's folders as a message names them: "a/, a/b/".
namesOf() {
  local folder
  NAMES=
  for folder in ${foldersOf[$1]}; do NAMES+="${NAMES:+, }$folder/"; done
}

# 3. Each target built from src/ links the libraries whose folders it
# includes, and only those; a library's headers count as its files.
for target in $(printf '%s\n' "${!isTarget[@]}" | sort); do
  files=()
  for file in "${!ownerOf[@]}"; do
    [[ " ${ownerOf[$file]} " == *" $target "* ]] && files+=("$file")
  done
  ((${#files[@]})) && [[ "${files[0]}" == src/* ]] || continue
  for folder in ${foldersOf[$target]:-}; do
    for header in src/"$folder"/*.h; do [[ -f "$header" ]] && files+=("$header"); done
  done
  usedFolders 1 "${files[@]}"
  used=" "
  for folder in $USED; do
    lib=${libraryOf[$folder]}
    [[ "$lib" == "$target" || "$used" == *" $lib "* ]] || used+="$lib "
  done
  linked=" "
  for lib in ${links[$target]:-}; do
    [[ -n "${foldersOf[$lib]+set}" ]] && linked+="$lib "
  done
  for lib in $used; do
    namesOf "$lib"
    [[ "$linked" == *" $lib "* ]] || fail "$target includes $NAMES but does not link $lib"
  done
  for lib in $linked; do
    namesOf "$lib"
    [[ "$used" == *" $lib "* ]] || fail "$target links $lib but includes nothing of $NAMES"
  done
done

# REACHED=the folders TARGET reaches through its links, as " A B ".
closure() {
  local todo=(${links[$1]:-}) seen=" " lib
  REACHED=" "
  while ((${#todo[@]})); do
    lib=${todo[0]}
    todo=("${todo[@]:1}")
    [[ "$seen" == *" $lib "* ]] && continue
    seen+="$lib "
    REACHED+="${foldersOf[$lib]:-} "
    todo+=(${links[$lib]:-})
  done
}

# 4. Each test program reaches what its folder's files include; the shared
# fixtures of tests/support are checked by the programs that include them.
for dir in tests/*/; do
  folder=${dir#tests/}
  folder=${folder%/}
  target=oq_${folder}_tests
  files=()
  for file in "$dir"*.cpp "$dir"*.h; do [[ -f "$file" ]] && files+=("$file"); done
  ((${#files[@]})) || continue
  usedFolders 0 "${files[@]}"
  [[ -n "${isTarget[$target]+set}" ]] || continue
  closure "$target"
  for folder in $USED; do
    [[ "$REACHED" == *" $folder "* ]] || fail "$target includes $folder/ but links nothing that holds it"
  done
done
# The fuzz targets are configured only in the fuzz build; their includes
# must still name a folder.
files=()
for file in fuzz/*.cpp fuzz/*.h; do [[ -f "$file" ]] && files+=("$file"); done
((${#files[@]})) && usedFolders 0 "${files[@]}"

exit "$status"
