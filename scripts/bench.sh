#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds the benchmarks (preset "bench") and runs
# them all: each prints its own figures beside its floor, measured in the
# same run; at the end one Markdown table gathers every figure. The start-up
# and idle long-line benchmarks run in their own Xvfb with openbox; the others
# run offscreen.
# Exits with 1 when a figure misses its goal.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"

bin=build/bench/bench
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run() {
  echo "== $(basename "$1")"
  "$@" | tee -a "$report"
  echo
}
run "$bin/bench_memofile"
run "$bin/bench_utf8_memo"
run scripts/with-xvfb.sh "$bin/bench_startup"
QT_QPA_PLATFORM=offscreen run "$bin/bench_noteswitch" 2> >(grep -v -e XDG_RUNTIME_DIR -e 'support raise' >&2)
QT_QPA_PLATFORM=offscreen run "$bin/bench_long_line" 2> >(grep -v -e XDG_RUNTIME_DIR -e 'support raise' >&2)
run "$bin/bench_recovery_write" 10
run "$bin/bench_recovery_write" 1024
run "$bin/bench_find"
QT_QPA_PLATFORM=offscreen run "$bin/bench_typing" 2> >(grep -v -e XDG_RUNTIME_DIR -e 'support raise' >&2)
QT_QPA_PLATFORM=offscreen run "$bin/bench_typing_while_keeping" 2> >(grep -v -e XDG_RUNTIME_DIR -e 'support raise' >&2)
run scripts/with-xvfb.sh "$bin/bench_idle_long_line" 2> >(grep -v -e XDG_RUNTIME_DIR >&2)

echo "Figures of \`scripts/bench.sh\` (medians; the floor measured in the same run):"
echo
echo "| Benchmark | norbea | floor | ratio | goal |"
echo "| --- | ---: | ---: | ---: | --- |"
grep '^| ' "$report"
! grep '^| ' "$report" | grep -q MISSED
