#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages norbea needs: `deps.sh build` for building and
# running it, `deps.sh deb` for building its .deb (scripts/build-deb.sh) as
# well, `deps.sh test` for the tests as well, `deps.sh bench` for the
# benchmarks. Only what is missing is installed; apt-get runs through sudo
# when not root.
set -euo pipefail

build_packages=(cmake ninja-build g++ qt6-base-dev libgl-dev pkg-config libxcb1-dev fonts-ipafont-gothic)
deb_packages=(dpkg-dev)
test_packages=(xvfb xauth openbox xdotool wmctrl x11-utils xclip imagemagick util-linux man-db libsm-dev
               clang clang-format libclang-rt-14-dev desktop-file-utils appstream lintian dpkg-dev file
               librsvg2-bin libxml2-utils qt6-translations-l10n locales
               dbus at-spi2-core python3-pyatspi weston qt6-wayland qt6-gtk-platformtheme strace skkdic
               xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils xwayland)
bench_packages=(xvfb xauth openbox wmctrl x11-utils pkg-config libxcb1-dev)

wanted=("${build_packages[@]}")
case "${1:-build}" in
  build) ;;
  deb) wanted+=("${deb_packages[@]}") ;;
  test) wanted+=("${deb_packages[@]}" "${test_packages[@]}") ;;
  bench) wanted+=("${bench_packages[@]}") ;;
  *) echo "usage: $0 [build|deb|test|bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
