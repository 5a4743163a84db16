#!/usr/bin/env bash
# The desktop's view of the game: the menu entries of oquilane and
# oquilane-play pass desktop-file-validate without a word, run in a terminal
# under Game and LogicGame, start a program this build makes and show an
# icon that is there; the AppStream description, as the build writes it,
# passes appstreamcli validate (without the network), launches those two
# entries and gives this version.
# Skipped (77) without desktop-file-validate or appstreamcli.
# Usage: desktop_test.sh SOURCE_DIR BUILD_DIR
set -u
SRC=$(cd "${1:?usage: desktop_test.sh SOURCE_DIR BUILD_DIR}" && pwd) || exit 1
BUILD=$(cd "${2:?usage: desktop_test.sh SOURCE_DIR BUILD_DIR}" && pwd) || exit 1
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

failed=0
complain() {
  echo "FAIL: $1" >&2
  [ -n "${2:-}" ] && printf '%s\n' "$2" >&2
  failed=1
}
field() { sed -n "s/^$2=//p" "$1"; }

desktop="$SRC/packaging/desktop"
for program in oquilane oquilane-play; do
  entry="$desktop/$program.desktop"
  [ -f "$entry" ] || { complain "no menu entry $entry"; continue; }
  out=$(desktop-file-validate "$entry" 2>&1) || complain "desktop-file-validate refuses $program.desktop" "$out"
  [ -z "$out" ] || complain "desktop-file-validate warns about $program.desktop" "$out"
  [ "$(field "$entry" Terminal)" = true ] || complain "$program.desktop does not run in a terminal"
  [ "$(field "$entry" Categories)" = "Game;LogicGame;" ] || complain "$program.desktop is not under Game;LogicGame;"
  [ "$(field "$entry" Exec)" = "$program" ] || complain "$program.desktop starts '$(field "$entry" Exec)', not $program"
  [ -x "$BUILD/src/shell/$program" ] || complain "the build makes no $program for $program.desktop to start"
  icon=$(field "$entry" Icon)
  [ -f "$desktop/$icon.svg" ] || complain "$program.desktop shows icon '$icon', which is not in $desktop"
done

metainfo=("$BUILD"/packaging/*.metainfo.xml)
if [ ${#metainfo[@]} -ne 1 ] || [ ! -f "${metainfo[0]}" ]; then
  complain "expected one AppStream file in $BUILD/packaging, found: ${metainfo[*]}"
else
  out=$(appstreamcli validate --no-net "${metainfo[0]}" 2>&1) ||
    complain "appstreamcli validate refuses $(basename "${metainfo[0]}")" "$out"
  echo "$out"
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
  [ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || complain "the AppStream file is not named after its id $id"
  for program in oquilane oquilane-play; do
    grep -qF "<launchable type=\"desktop-id\">$program.desktop</launchable>" "${metainfo[0]}" ||
      complain "the AppStream file does not launch $program.desktop"
  done
  version=$(sed -n 's/^project(oquilane VERSION \([^ )]*\).*/\1/p' "$SRC/CMakeLists.txt")
  grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "${metainfo[0]}" ||
    complain "the AppStream file gives no release $version with a date"
fi
exit "$failed"
