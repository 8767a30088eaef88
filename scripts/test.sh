#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds norbea and runs every test: the unit,
# widget and end-to-end tests (each end-to-end test starts its own Xvfb and
# openbox), the same unit and widget tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzzers for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

cmake --preset default -DNORBEA_TESTS=ON
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset asan -j "$jobs"

if [ -d fuzz ]; then
  scripts/fuzz.sh "${NORBEA_FUZZ_SECONDS:-60}"
fi
