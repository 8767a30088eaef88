#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package in a folder of its own, checks it with lintian,
# installs it with apt-get, runs the installed program under Xvfb (see
# run_installed.sh), and removes the package again, leaving no file behind.
# Needs root for apt-get; without it the test is skipped (status 77).
# Usage: deb_package.sh SOURCE-FOLDER
set -euo pipefail
source=${1:?usage: $0 SOURCE-FOLDER}
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "installing the .deb needs root (apt-get); run ctest as root to include it"
for tool in apt-get dpkg-deb dpkg-shlibdeps lintian cpack ninja setpriv flock Xvfb openbox xdotool xmllint; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done

# One package test on the machine at a time: they share /usr and dpkg.
exec 9>/tmp/norbea-deb-package-test.lock
flock -w 900 9 || fail "another package test holds /tmp/norbea-deb-package-test.lock"

status() { dpkg-query -W -f='${db:Status-Status}' norbea 2>/dev/null || true; }
[ "$(status)" != installed ] ||
  skip "a norbea package is installed already; remove it (apt-get remove norbea) to run this test"

work=$(mktemp -d /tmp/norbea-deb.XXXXXX)
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq norbea >/dev/null 2>&1 || dpkg -r norbea || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

deb=$("$source/scripts/build-deb.sh" "$work/build" 2>"$work/build.log") ||
  { cat "$work/build.log" >&2; fail "building the .deb failed"; }
echo "built $deb"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = norbea ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)'"
[ "$(field Recommends)" = "fonts-ipafont-gothic | fonts-noto-cjk, qt6-translations-l10n" ] ||
  fail "Recommends is '$(field Recommends)'"
# What dpkg-shlibdeps found the program linked against.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
for lib in libqt6widgets6 libqt6gui6 libqt6core6 libc6 libstdc++6; do
  grep -qxF "$lib" <<<"$depends" || fail "Depends lacks $lib: $(field Depends)"
done
dpkg-deb -x "$deb" "$work/tree"
file -b "$work/tree/usr/bin/norbea" | grep -q ', stripped' || fail "the packaged program is not stripped"
# The icon the desktop entry names comes as SVG too (install_tree.sh draws it).
icon=$(sed -n 's/^Icon=//p' "$work/tree/usr/share/applications/"*.desktop)
[ -n "$icon" ] || fail "the packaged desktop entry names no icon"
xmllint --noout "$work/tree/usr/share/icons/hicolor/scalable/apps/$icon.svg" ||
  fail "the package holds no well-formed scalable icon $icon.svg"

# Errors and warnings fail the test; the rest is shown (overridden tags: lintian-overrides).
lintian --fail-on error,warning --display-info --pedantic "$deb" ||
  fail "lintian reports errors or warnings"

apt() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; return 1; }
}
apt install "$deb" || fail "apt-get could not install $deb"
installed=1
[ "$(status)" = installed ] || fail "norbea is not installed after apt-get install"

"$source/scripts/with-xvfb.sh" "$here/run_installed.sh" /usr/bin/norbea || fail "the installed program"

apt remove norbea || fail "apt-get could not remove norbea"
installed=0
# dpkg forgets a removed package that has no configuration files.
case "$(status)" in "" | not-installed) ;; *) fail "after removal the package is '$(status)'" ;; esac
[ ! -e /usr/bin/norbea ] || fail "/usr/bin/norbea is still there"
left=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' |
       while read -r f; do [ ! -e "$f" ] || echo "$f"; done)
[ -z "$left" ] || fail "files left after removal: $left"
echo "PASS deb_package"
