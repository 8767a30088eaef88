#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds norbea and starts the strip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake --preset default -DNORBEA_TESTS=OFF
cmake --build --preset default
exec build/default/src/norbea
