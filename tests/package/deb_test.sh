#!/usr/bin/env bash
# The Debian package of this build tree: cpack makes it, its control fields
# and contents are listed and checked (the programs in /usr/games, the man
# pages, the sample, the README and the copyright file; section games; a
# maintainer; Depends naming the terminfo runtime and only packages this
# machine knows), then dpkg installs it into a scratch root, where the
# installed oquilane-make prints the installed sample and gives the package's
# version, as the man pages' headers do, and dpkg removes it again without
# leaving a file behind.
# Skipped (77) without cpack or dpkg.
# Usage: deb_test.sh BUILD_DIR
set -u
BUILD=$(cd "${1:?usage: deb_test.sh BUILD_DIR}" && pwd) || exit 1
for tool in cpack dpkg dpkg-deb dpkg-query; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
export PATH="$PATH:/usr/sbin:/sbin"  # dpkg looks for ldconfig and its friends

work=$(mktemp -d /tmp/oq-deb-test.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, found: ${debs[*]}"
deb=${debs[0]}

echo "--- $(basename "$deb")"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | tee "$work/contents"

for path in ./usr/games/oquilane ./usr/games/oquilane-play ./usr/games/oquilane-make \
  ./usr/share/man/man6/oquilane.6.gz ./usr/share/man/man6/oquilane-play.6.gz \
  ./usr/share/man/man6/oquilane-make.6.gz ./usr/share/oquilane/CLASSICS.OQL \
  ./usr/share/oquilane/classics.txt ./usr/share/doc/oquilane/README.md \
  ./usr/share/doc/oquilane/copyright; do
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
[[ "$depends" == *libtinfo6* ]] || fail "Depends does not name libtinfo6: $depends"
for dep in $(tr ',|' '\n\n' <<<"$depends" | sed 's/([^)]*)//g'); do
  dpkg-query --show "$dep" >/dev/null 2>&1 || fail "Depends names $dep, which this machine does not know"
done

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
  fail "the installed oquilane-make cannot print the installed sample"
grep -q "Acrostic 1 of" "$work/page" || fail "the printed page has no heading"

copyright="$root/usr/share/doc/oquilane/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -q '^License: Expat$' "$copyright" && grep -q '^ Permission is hereby granted' "$copyright" ||
  fail "the copyright file does not carry the licence's terms"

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
