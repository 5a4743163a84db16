#!/usr/bin/env bash
# The programs as installed, away from the build tree: installed into a
# scratch prefix and started in an empty folder with an empty home, the
# player offers the six installed puzzle files from copies it makes in
# ~/.local/share/oquilane, writable where the installed ones are not, and F9
# saves into the copy. The creator of the full program still works in the
# folder it was started in; once that folder holds a puzzle file, Play offers
# that one. Where the copies cannot be made, a message says why and the
# player answers as in any folder without a puzzle file.
# Usage: installed_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: installed_test.sh BUILD_DIR}" && pwd) || exit 1
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"

work=$(mktemp -d /tmp/oq-installed-e2e.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
cmake --install "$BUILD" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; oq_fail "cmake --install into a scratch prefix failed"; }
gamesdir=$(sed -n 's/^OQ_INSTALL_GAMESDIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
installed="$work/prefix/share/oquilane"
COLLECTION=(CLASSICS NOVELS PLAYS PROVERBS SCIENCE SEA)
for name in "${COLLECTION[@]}"; do
  [[ -f "$installed/$name.OQL" ]] || oq_fail "the install put no $name.OQL in share/oquilane"
done
chmod a-w "$installed"/*.OQL  # as a package installs them
home="$work/home"
user="$home/.local/share/oquilane"
mkdir -p "$home" "$work/empty"

# run.sh DIR PROGRAM [XDG_DATA_HOME]: the program with /nl in DIR, with the
# scratch home; an empty XDG_DATA_HOME counts as unset.
cat >"$work/run.sh" <<EOF
#!/usr/bin/env bash
cd "\$1" || exit 99
export HOME=$(printf %q "$home") XDG_DATA_HOME="\${3:-}"
exec "$work/prefix/$gamesdir/\$2" /nl
EOF
start() { oq_start "bash $work/run.sh $*"; }

# Moves the highlight of the file list to NAME and chooses it: the list is in
# the order the folder gives the names.
choose_file() {
  local row
  for ((row = 6; row <= 20; row++)); do
    [[ "$(oq_cells "$row" 36 $((${#1} + 1)))" == "$1 " ]] && break
  done
  ((row <= 20)) || oq_fail "$1 is not in the file list"
  for ((; row > 6; row--)); do oq_keys Down; done
  oq_keys Enter
}

# --- oquilane-play from an empty home --------------------------------------
start "$work/empty" oquilane-play
oq_wait_text "►F1 Play Oquilane"
oq_keys F1
oq_wait_at 3 29 "Choose an Oquilane file"
for name in "${COLLECTION[@]}"; do oq_wait_text "$name"; done
for name in "${COLLECTION[@]}"; do
  [[ -f "$user/$name.OQL" ]] || oq_fail "no copy of $name.OQL in $user"
  cmp -s "$installed/$name.OQL" "$user/$name.OQL" || oq_fail "the copy of $name.OQL differs from the installed one"
  [[ "$(stat -c %a "$user/$name.OQL")" == 644 ]] || oq_fail "the copy of $name.OQL is mode $(stat -c %a "$user/$name.OQL")"
done
[[ -z "$(ls -A "$work/empty")" ]] || oq_fail "the starting folder was written: $(ls -A "$work/empty")"

choose_file CLASSICS
oq_wait_text "and contains 15 Acrostic(s)."
oq_keys Space
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Enter
oq_wait_at 25 6 "F1-Help"
# The first acrostic's first pool cell is at row 11, column 25, under the
# bottom grid square of its column at row 9; the cursor starts there.
letter=$(oq_cells 11 25 1)
oq_keys Space
oq_wait_at 11 25 " "
oq_keys Up Space
oq_wait_at 9 25 "$letter"
oq_keys F9
copy_saved() { ! cmp -s "$installed/CLASSICS.OQL" "$user/CLASSICS.OQL"; }
oq_poll "F9 to write the copy" copy_saved
oq_keys Escape
oq_wait_at 3 32 "Choose an Acrostic"
oq_keys Escape
oq_wait_text "►F1 Play Oquilane"
oq_keys F3
oq_wait_exit 0
[[ "$(stat -c %s "$installed/CLASSICS.OQL")" == "$(stat -c %s "$user/CLASSICS.OQL")" ]] ||
  oq_fail "the save changed the copy's size"
cmp -s "$BUILD/data/CLASSICS.OQL" "$installed/CLASSICS.OQL" || oq_fail "the save wrote into the installed file"
saved=$(cksum <"$user/CLASSICS.OQL")

# --- oquilane: Play in the user's folder, Create in the starting one ---------
start "$work/empty" oquilane
oq_wait_at 14 30 "►F1 Create Oquilane"
oq_keys F2
oq_wait_at 3 29 "Choose an Oquilane file"
oq_wait_text "PROVERBS"
oq_keys Escape
oq_wait_at 15 30 "►F2 Play Oquilane"
oq_keys F1
oq_wait_text "or press <ENTER> to Return"
oq_type "mine"
oq_keys Enter
oq_wait_text "Enter or edit the Author's name."
# The working file is made as the name is taken.
[[ -f "$work/empty/mine.oqs" ]] || oq_fail "the creator did not make mine.oqs where it was started"
compgen -G "$user/mine.*" >/dev/null && oq_fail "the creator wrote into the user's folder"
oq_keys Escape
oq_wait_at 14 30 "►F1 Create Oquilane"
# A folder with a puzzle file of its own is played where it is.
cp "$installed/SEA.OQL" "$work/empty/MINE.OQL"
oq_keys F2
oq_wait_at 6 36 "MINE"
oq_lacks_text "PROVERBS" || oq_fail "Play offers the collection in a folder with a puzzle file of its own"
oq_keys Escape
oq_wait_at 15 30 "►F2 Play Oquilane"
oq_keys F4
oq_wait_exit 0
[[ "$(cksum <"$user/CLASSICS.OQL")" == "$saved" ]] || oq_fail "the saved copy was written again"

# --- No user's folder to be had --------------------------------------------
# XDG_DATA_HOME names a folder under a file.
touch "$work/a-file"
rm "$work/empty"/*
start "$work/empty" oquilane-play "$work/a-file/data"
oq_wait_text "►F1 Play Oquilane"
oq_keys F1
oq_wait_text " The puzzle files cannot be copied: a file stands where a folder should be. "
oq_keys Space
oq_wait_text " No Oquilane Files were found."
oq_keys Space
oq_wait_text "►F1 Play Oquilane"
oq_keys F3
oq_wait_exit 0

oq_pass "installed e2e"
