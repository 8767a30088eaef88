#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a C++ source of the project differs from what .clang-format
# makes of it (the pictures' XPM files are data, not code).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | grep -v '^src/qt/images/' | xargs clang-format --dry-run --Werror
