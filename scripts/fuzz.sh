#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets and runs each for a bounded time (seconds,
# default 60) on its corpus: target build/fuzz/fuzz/fuzz_<name> reads
# fuzz/corpus/fuzz_<name>/. A target without a corpus, a corpus without a
# target, and any crash, hang or sanitizer report fail the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
status=0
for bin in build/fuzz/fuzz/fuzz_*; do
  [ -x "$bin" ] && [ -f "$bin" ] || continue
  [ -d "fuzz/corpus/$(basename "$bin")" ] ||
    { echo "fuzz: no corpus fuzz/corpus/$(basename "$bin") for $bin" >&2; status=1; }
done
for corpus in fuzz/corpus/fuzz_*/; do
  name=$(basename "$corpus")
  bin=build/fuzz/fuzz/$name
  [ -x "$bin" ] || { echo "fuzz: no target $bin for corpus $corpus" >&2; status=1; continue; }
  # libFuzzer adds what it finds to the first folder: a scratch copy, so the
  # kept corpus stays small.
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/
  echo "$name: ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      "$work" >"$work.log" 2>&1; then
    tail -n 40 "$work.log" >&2
    status=1
  else
    grep -E 'Done [0-9]+ runs' "$work.log" || true
  fi
  rm -rf "$work" "$work.log"
done
exit $status
