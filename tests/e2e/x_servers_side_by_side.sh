#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Many X servers of scripts/with-xvfb.sh start and end side by side, as a
# parallel test run has them: each command reaches its own server, and only
# its own, for as long as it runs. A command marks its server's root window
# with a name of its own and reads the mark back, twenty times over two
# seconds.
# Usage: x_servers_side_by_side.sh [WITH-XVFB]
set -euo pipefail
with_xvfb=${1:-"$(dirname "$0")/../../scripts/with-xvfb.sh"}
work=$(mktemp -d /tmp/norbea-xservers.XXXXXX)
trap 'rm -rf "$work"' EXIT

# What each command checks.
cat >"$work/own-server.sh" <<'CHECK'
set -euo pipefail
mark=$1
xprop -root -f _NORBEA_TEST_MARK 8s -set _NORBEA_TEST_MARK "$mark" ||
  { echo "$DISPLAY did not answer at the start"; exit 1; }
for _ in $(seq 20); do
  seen=$(xprop -root _NORBEA_TEST_MARK 2>&1 || true)
  [ "$seen" = "_NORBEA_TEST_MARK(STRING) = \"$mark\"" ] ||
    { echo "$DISPLAY answered '$seen', not mark $mark"; exit 1; }
  sleep 0.1
done
CHECK

failures=0
for round in $(seq 5); do
  pids=()
  for i in $(seq 12); do
    # On two processors, as a loaded machine has them, and with ends
    # staggered, so that servers end while others start.
    taskset -c 0,1 "$with_xvfb" bash -c "sleep 0.$((i % 4)); bash '$work/own-server.sh' $round-$i" \
      >"$work/$round-$i.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      failures=$((failures + 1))
      echo "round $round, server $((i + 1)): $(tr '\n' ' ' <"$work/$round-$((i + 1)).log")" >&2
    fi
  done
done
[ "$failures" -eq 0 ] || { echo "FAIL: $failures of 60 commands did not keep their own X server" >&2; exit 1; }
echo "PASS x_servers_side_by_side (60 servers, 12 at a time)"
