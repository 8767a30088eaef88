#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Twenty starts and closes in a row while fourteen busy loops keep every
# processor busy: each close writes exactly the settings file it read. The
# frame is agreed from the window system's answers, not timed, so a slow
# window manager changes nothing.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
busy=()
stop_busy() { local p; for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap 'stop_busy; cleanup_e2e' EXIT
for _ in $(seq 14); do
  (while :; do :; done) &
  busy+=($!)
done

expected_ini "" "-1 " 200 100 600 100 >"$ini"
cp "$ini" "$WORK/before.ini"
for run in $(seq 20); do
  start_norbea
  close_norbea
  cmp -s "$ini" "$WORK/before.ini" || {
    xxd "$ini" >&2
    fail "start $run: the close wrote another file than the one read"
  }
done
echo "PASS place_under_load"
