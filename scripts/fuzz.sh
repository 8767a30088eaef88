#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time (seconds,
# default 60) on its corpus in fuzz/corpus/<target>/. Any crash, hang or
# sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
status=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  bin=build/fuzz/fuzz/fuzz_$name
  [ -x "$bin" ] || { echo "fuzz: no target for corpus $name" >&2; status=1; continue; }
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/
  echo "fuzz_$name: ${seconds}s"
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
