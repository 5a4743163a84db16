#!/usr/bin/env bash
# The Debian package of this build tree: cpack makes it, its control fields
# and contents are listed and checked (the programs in /usr/games, hardened
# and without the compiler's notes, the man pages, the six puzzle files and
# their sources, the README, the changelog and the copyright file, the menu
# entries, the icon, the AppStream description and the bash completion;
# section games; a maintainer; Depends naming the terminfo runtime and only
# packages this machine knows), lintian (where it is installed) finds nothing
# to say, then dpkg installs it into a scratch root, where the installed
# oquilane-make prints an installed puzzle file and gives the package's
# version, as the man pages' headers do; the installed oquilane-play, started
# in tmux with an empty home, lists the six puzzle files from the copies it
# makes in that home; and dpkg removes the package again without leaving a
# file behind.
# Skipped (77) without cpack, dpkg or tmux.
# Usage: deb_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: deb_test.sh BUILD_DIR}" && pwd) || exit 1
for tool in cpack dpkg dpkg-deb dpkg-query tmux readelf; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
export PATH="$PATH:/usr/sbin:/sbin"  # dpkg looks for ldconfig and its friends

# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
work=$(mktemp -d /tmp/oq-deb-test.XXXXXX)
trap 'oq_cleanup; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
COLLECTION=(CLASSICS NOVELS PLAYS PROVERBS SCIENCE SEA)

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

echo "--- $(basename "$deb")"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$work/contents"

expected=(./usr/games/oquilane ./usr/games/oquilane-play ./usr/games/oquilane-make
  ./usr/share/man/man6/oquilane.6.gz ./usr/share/man/man6/oquilane-play.6.gz
  ./usr/share/man/man6/oquilane-make.6.gz ./usr/share/doc/oquilane/README.md
  ./usr/share/doc/oquilane/changelog.gz ./usr/share/doc/oquilane/copyright
  ./usr/share/applications/oquilane.desktop ./usr/share/applications/oquilane-play.desktop
  ./usr/share/icons/hicolor/scalable/apps/oquilane.svg
  ./usr/share/metainfo/invalid.oquilane.oquilane.metainfo.xml
  ./usr/share/bash-completion/completions/oquilane-make ./usr/share/lintian/overrides/oquilane)
for name in "${COLLECTION[@]}"; do
  expected+=("./usr/share/oquilane/$name.OQL" "./usr/share/oquilane/${name,,}.txt")
done
for path in "${expected[@]}"; do
  grep -q " $path\$" "$work/contents" || fail "the package lacks $path"
done
strays=$(awk '$2 != "root/root" || $6 !~ /^\.\/usr\// { print }' "$work/contents")
[ -z "$strays" ] || fail "entries outside /usr or not owned by root: $strays"
awk '$6 ~ /^\.\/usr\/games\/./ && $1 != "-rwxr-xr-x" { bad = 1 } END { exit bad }' "$work/contents" ||
  fail "a program is not mode 755"

[ "$(dpkg-deb --field "$deb" Section)" = games ] || fail "section is not games"
[ "$(dpkg-deb --field "$deb" Package)" = oquilane ] || fail "package is not called oquilane"
maintainer=$(dpkg-deb --field "$deb" Maintainer)
[[ "$maintainer" =~ ^[^\<\>]*[^\<\>\ ]\ \<[^\<\>\ ]+@[^\<\>\ ]+\>$ ]] ||
  fail "Maintainer is not \"Name <address>\": $maintainer"
depends=$(dpkg-deb --field "$deb" Depends)
# The terminal's entry is read without ncurses: no library of it is needed.
[[ "$depends" != *libtinfo* && "$depends" != *ncurses* ]] || fail "Depends names a library of ncurses: $depends"
[[ "$depends" == *libc6* ]] || fail "Depends does not name libc6: $depends"
for dep in $(tr ',|' '\n\n' <<<"$depends" | sed 's/([^)]*)//g'); do
  dpkg-query --show "$dep" >/dev/null 2>&1 || fail "Depends names $dep, which this machine does not know"
done

if command -v lintian >/dev/null; then
  # Root is warned against, and there is no other user to be here.
  lintian --info "$deb" 2>&1 | grep -v '^running with root privileges' | tee "$work/lintian"
  ! grep -q '^[EW]:' "$work/lintian" || fail "lintian has errors or warnings"
  [ -s "$work/lintian" ] || echo "lintian: nothing to report"
else
  echo "lintian is not installed: not run"
fi

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkgr() { dpkg --root="$root" --force-not-root --log=/dev/null "$@" >>"$work/dpkg.log" 2>&1; }
# The scratch root holds no libraries, so the dependencies cannot be met there.
dpkgr --force-depends --install "$deb" || { cat "$work/dpkg.log" >&2; fail "dpkg could not install it"; }
while read -r mode _ _ _ _ path; do
  [[ "$mode" == -* ]] || continue
  [ -f "$root/${path#./}" ] || fail "installing did not put $path in place"
done <"$work/contents"
"$root/usr/games/oquilane-make" --print "$root/usr/share/oquilane/CLASSICS.OQL" 1 >"$work/page" ||
  fail "the installed oquilane-make cannot print an installed puzzle file"
grep -q "Acrostic 1 of" "$work/page" || fail "the printed page has no heading"

copyright="$root/usr/share/doc/oquilane/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -q '^License: Expat$' "$copyright" && grep -q '^ Permission is hereby granted' "$copyright" ||
  fail "the copyright file does not carry the licence's terms"

# Hardened as Debian builds (unless the build was made without it, as the
# sanitizers' is): relocations read-only and bound at start; and nothing of
# the compiler's notes left.
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
hardened=1
[[ "$(cached OQ_HARDEN)" == OFF || "$(cached OQ_SANITIZE)" == ON || "$(cached OQ_FUZZ)" == ON ]] && hardened=0
for program in oquilane oquilane-play oquilane-make; do
  binary="$root/usr/games/$program"
  if ((hardened)); then
    readelf -d "$binary" | grep -q 'FLAGS.*BIND_NOW' || fail "$program is not linked with -z now"
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program has no read-only relocations"
  fi
  ! readelf -SW "$binary" | grep -q ' \.comment ' || fail "$program keeps the compiler's .comment"
done
zcat "$root/usr/share/doc/oquilane/changelog.gz" | head -n 1 | grep -q "^oquilane ($(dpkg-deb --field "$deb" Version)) " ||
  fail "the changelog's newest entry is not of the package's version"

# The installed player, from an empty home in an empty folder, finds the
# installed puzzle files beside itself and lists the copies it makes.
home="$work/home"
mkdir -p "$home" "$work/empty"
oq_start "sh -c 'cd $work/empty && HOME=$home XDG_DATA_HOME= exec $root/usr/games/oquilane-play /nl'"
oq_wait_text "►F1 Play Oquilane"
oq_keys F1
oq_wait_text "Choose an Oquilane file"
for name in "${COLLECTION[@]}"; do oq_wait_text "$name"; done
for name in "${COLLECTION[@]}"; do
  cmp -s "$root/usr/share/oquilane/$name.OQL" "$home/.local/share/oquilane/$name.OQL" ||
    fail "no copy of $name.OQL in the empty home"
done
oq_keys Escape
oq_wait_text "►F1 Play Oquilane"
oq_keys F3
oq_wait_exit 0
[ -z "$(ls -A "$work/empty")" ] || fail "the player wrote into the folder it was started in"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "the installed menu entries do not validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
    fail "the installed AppStream file does not validate"
fi

version=$(dpkg-deb --field "$deb" Version)
[ "$("$root/usr/games/oquilane-make" --version)" = "oquilane-make (Oquilane) $version" ] ||
  fail "oquilane-make --version does not give the package's version $version"
for page in "$root"/usr/share/man/man6/*.6.gz; do
  zcat "$page" | head -n 1 | grep -qF "\"Oquilane $version\"" ||
    fail "the header of $(basename "$page") does not give version $version: $(zcat "$page" | head -n 1)"
done

dpkgr --remove oquilane || { cat "$work/dpkg.log" >&2; fail "dpkg could not remove it"; }
left=$(find "$root" -mindepth 1 -path "$root/var" -prune -o -print)
[ -z "$left" ] || fail "removing left behind: $left"
echo "installed into a scratch root and removed cleanly"
