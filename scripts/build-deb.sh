#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package of norbea in a build folder of its own, with
# Debian's build flags (hardening included), and prints the path of the .deb.
# Usage: scripts/build-deb.sh [BUILD-FOLDER]      (default: build/deb)
# Needs what `scripts/deps.sh deb` installs.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(realpath -m "${1:-$source_dir/build/deb}")
for tool in cmake ninja cpack dpkg-buildflags dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || { echo "build-deb: $tool is missing; run scripts/deps.sh deb" >&2; exit 1; }
done

# The flags a Debian package build uses (from the source folder, which they
# map to "." in the debugging data); build type None so that CMake adds none
# of its own on top.
cd "$source_dir"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DNORBEA_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
# All processors unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} cmake --build "$build_dir" >&2
rm -f "$build_dir"/norbea_*.deb
(cd "$build_dir" && cpack -G DEB) >&2
debs=("$build_dir"/norbea_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "build-deb: cpack made no single .deb" >&2
  exit 1
fi
echo "${debs[0]}"
