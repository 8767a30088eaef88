#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds norbea and runs every test: the unit,
# widget and end-to-end tests (each end-to-end test starts its own Xvfb and
# openbox), the same unit and widget tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the fuzzers for a bounded time.
#
# The stages run in order; the first that fails ends the run, and the last
# line printed says of every stage whether it passed, failed or was skipped,
# so a failure early on does not pass for a run of the sanitizers or fuzzers.
# Exits non-zero when any stage failed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

stages=(deps build tests asan-build asan-tests fuzzers)
declare -A outcome
current=""
failed=0

deps() { scripts/deps.sh test; }
build() { cmake --preset default -DNORBEA_TESTS=ON && cmake --build --preset default -j "$jobs"; }
tests() { ctest --preset default -j "$jobs"; }
asan-build() { cmake --preset asan && cmake --build --preset asan -j "$jobs"; }
asan-tests() {
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --preset asan -j "$jobs"
}
fuzzers() { scripts/fuzz.sh "${NORBEA_FUZZ_SECONDS:-60}"; }

# Runs one stage unless an earlier one failed.
run_stage() {
  local name=$1
  if [ "$failed" -ne 0 ]; then
    outcome[$name]=skipped
    return
  fi
  current=$name
  echo "== test.sh: $name"
  if "$name"; then
    outcome[$name]=passed
  else
    outcome[$name]=failed
    failed=1
  fi
  current=""
}

# The closing line, also when the run is interrupted or the shell itself
# stops on an error: a stage still running then counts as failed.
summary() {
  local status=$?
  [ -n "$current" ] && { outcome[$current]=failed; failed=1; }
  local line="" name
  for name in "${stages[@]}"; do
    line+="${line:+, }$name ${outcome[$name]:-skipped}"
  done
  echo "test.sh stages: $line"
  [ "$failed" -ne 0 ] && [ "$status" -eq 0 ] && status=1
  exit "$status"
}
trap summary EXIT

for stage in "${stages[@]}"; do
  if [ "$stage" = fuzzers ] && [ ! -d fuzz ]; then
    outcome[fuzzers]="skipped (no fuzz folder)"
    continue
  fi
  run_stage "$stage"
done
[ "$failed" -eq 0 ]
