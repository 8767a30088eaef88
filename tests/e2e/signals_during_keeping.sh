#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A second SIGTERM while the close keeps the work waits until the work is on
# the disk: the typing on screen at the first signal is kept, and no
# temporary file is left. Each flush to the disk is made 400 ms slow (strace
# delays every fsync), so the second signal comes in the middle of the write.
. "$(dirname "$0")/lib.sh"
command -v strace >/dev/null || fail "strace is missing (scripts/deps.sh test installs it)"
recovery="$WORK/Kestomi.ini.recovery"
NORBEA_RUN=(strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=400000 ./norbea)

keeping_begun() {
  [ -n "$(find "$WORK" -maxdepth 1 -name '.*.norbea-*' | head -n 1)" ] || ! kill -0 "$strip" 2>/dev/null ||
    grep -qF "typed before the signals $round" "$recovery" 2>/dev/null
}

for round in 1 2 3; do
  start_norbea
  strip=$(pgrep -P "$NORBEA_PID" -x norbea) || fail "no strip under strace"
  paste_into 0 "typed before the signals $round"
  kill -TERM "$strip"
  # The second signal once the first one's close is writing the work: its
  # temporary file is there (each flush of it takes 400 ms), or the write has
  # ended already.
  wait_for 10 keeping_begun || fail "round $round: the close did not keep the work"
  kill -TERM "$strip" 2>/dev/null || true
  await_strip_end "round $round: the signals"
  grep -qF "typed before the signals $round" "$recovery" ||
    fail "round $round: the typing on screen at the first signal was not kept"
  left=$(find "$WORK" -maxdepth 1 -name '.*.norbea-*' | head -n 1)
  [ -z "$left" ] || fail "round $round: a temporary file was left: $left"
done
echo "PASS signals_during_keeping"
