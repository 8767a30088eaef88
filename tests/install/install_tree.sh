#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and checks the installed tree:
# the program, a valid desktop entry, valid AppStream metainfo and the icon
# in every size and as SVG, all under the one id the program gives itself.
# Usage: install_tree.sh BUILD-FOLDER SOURCE-FOLDER
set -euo pipefail
build=${1:?usage: $0 BUILD-FOLDER SOURCE-FOLDER}
source=${2:?usage: $0 BUILD-FOLDER SOURCE-FOLDER}

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli identify compare rsvg-convert xmllint man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done

prefix=$(mktemp -d /tmp/norbea-prefix.XXXXXX)
scratch=$(mktemp -d /tmp/norbea-icon-check.XXXXXX)
trap 'rm -rf "$prefix" "$scratch"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

# The application id of CMakeLists.txt, which main.cpp hands Qt as the desktop
# file name, names the desktop entry, the metainfo and the icon.
id=$(sed -n 's/^set(NORBEA_APP_ID "\([^"]*\)")$/\1/p' "$source/CMakeLists.txt")
[ -n "$id" ] || fail "no application id in CMakeLists.txt"
grep -q 'setDesktopFileName(QStringLiteral(NORBEA_APP_ID))' "$source/src/app/main.cpp" ||
  fail "src/app/main.cpp does not hand Qt the application id"

bin="$prefix/bin/norbea"
[ -x "$bin" ] || fail "$bin is not an executable"
file -b "$bin" | grep -q '^ELF' || fail "$bin is not an ELF program"

desktop="$prefix/share/applications/$id.desktop"
[ -f "$desktop" ] || fail "no desktop entry $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
key() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(key 'Name')" = "ノルベア（簡易版）" ] || fail "Name is '$(key Name)'"
for k in 'Name\[en\]' Comment 'Comment\[ja\]'; do
  [ -n "$(key "$k")" ] || fail "the desktop entry has no $k"
done
# Started from a menu, with no arguments: the program opens no file named on
# its command line.
[ "$(key Exec)" = norbea ] || fail "Exec is '$(key Exec)'"
[ -x "$prefix/bin/$(key Exec)" ] || fail "Exec names no installed program"
[ "$(key Terminal)" = false ] || fail "Terminal is '$(key Terminal)'"
[ "$(key Categories)" = "Utility;TextTools;" ] || fail "Categories is '$(key Categories)'"
[ "$(key Icon)" = "$id" ] || fail "Icon is '$(key Icon)', not $id"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo $metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"

# Each size as its folder says, in pixels, and no other icon.
sizes=(16 32 48 64 128)
for n in "${sizes[@]}"; do
  png="$prefix/share/icons/hicolor/${n}x${n}/apps/$id.png"
  [ -f "$png" ] || fail "no ${n}x${n} icon"
  got=$(identify -format '%m %wx%h' "$png")
  [ "$got" = "PNG ${n}x${n}" ] || fail "the ${n}x${n} icon is $got"
done
# The scalable icon: a well-formed SVG that draws the window icon's 32 x 32
# art pixel for pixel, at its own size and four times over (as GNOME and other
# GTK desktops draw it, with librsvg), transparency included.
svg="$prefix/share/icons/hicolor/scalable/apps/$id.svg"
[ -f "$svg" ] || fail "no scalable icon"
xmllint --noout "$svg" || fail "the scalable icon is not well-formed XML"
[ "$(xmllint --xpath 'concat(namespace-uri(/*), " ", local-name(/*))' "$svg")" = \
  "http://www.w3.org/2000/svg svg" ] || fail "the scalable icon is no SVG document"
for n in 32 128; do
  rsvg-convert -w "$n" -h "$n" -o "$scratch/$n.png" "$svg" || fail "librsvg cannot draw the scalable icon"
  art="$source/src/qt/images/mouse_32.xpm"
  [ "$n" -eq 32 ] || art="$prefix/share/icons/hicolor/${n}x${n}/apps/$id.png"
  differing=$(compare -channel RGBA -metric AE "$scratch/$n.png" "$art" null: 2>&1) || true
  [ "$differing" = 0 ] || fail "the scalable icon drawn at ${n}x${n} differs from $art: $differing"
done
count=$(find "$prefix/share/icons" -type f | wc -l)
[ "$count" -eq $((${#sizes[@]} + 1)) ] ||
  fail "$count icon files installed, expected ${#sizes[@]} sizes and the scalable one"

page="$prefix/share/man/man1/norbea.1.gz"
gzip -t "$page" || fail "$page is no gzip file"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

[ -s "$prefix/share/doc/norbea/copyright" ] || fail "no copyright file"
# Debian's changelog and lintian overrides belong to the .deb alone.
if [ -e "$prefix/share/doc/norbea/changelog.Debian.gz" ] || [ -e "$prefix/share/lintian" ]; then
  fail "files of the Debian package came into a plain install"
fi
echo "PASS install_tree"
