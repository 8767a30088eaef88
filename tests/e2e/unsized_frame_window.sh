#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window manager that takes the strip in by reparenting it into a frame
# window still at its first size (1 x 1 pixel at 0, 0) and lays that window
# out around it only a moment later, as openbox does with a window already
# mapped: what the frame window shows in between is no frame. Once laid out,
# the frame, read from _NET_FRAME_EXTENTS or from the frame window alone,
# stands where the settings file says, at the stored outer size.
# Runs under scripts/with-xvfb.sh with NORBEA_XVFB_NO_WM=1.
. "$(dirname "$0")/lib.sh"
wm=${2:?usage: $0 PATH-TO-norbea PATH-TO-norbea_unsized_frame_wm}
ini="$WORK/Kestomi.ini"
wm_pid=""
end_wm() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null || true; wm_pid=""; }
trap 'end_wm; cleanup_e2e' EXIT

# x y width height of the window the strip was reparented into.
frame_window_geometry() {
  local parent
  parent=$(xwininfo -children -id "$WID" | awk '/Parent window id/ {print $4}')
  [ -n "$parent" ] && client_geometry "$parent"
}
stands_as_stored() { [ "$(frame_window_geometry)" = "100 100 915 100" ]; }

for mode in extents no-extents; do
  # 1500 twips from the top left, 13725 x 1500 twips: 915 x 100 pixels.
  expected_ini "" "-1 " 100 100 915 100 >"$ini"
  start_norbea
  "$wm" "$mode" 500 >"$WORK/wm.log" 2>&1 &
  wm_pid=$!
  wait_for 10 grep -q 'laid out' "$WORK/wm.log" || fail "$mode: the window manager did not frame the strip"
  wait_for 10 stands_as_stored || fail "$mode: the frame is $(frame_window_geometry), not 100 100 915 100"
  sleep 1  # a request made from a frame read in between would have come by now
  stands_as_stored || fail "$mode: the frame became $(frame_window_geometry), not 100 100 915 100"
  kill "$NORBEA_PID"
  wait "$NORBEA_PID" || true
  NORBEA_PID=""
  end_wm
done
echo "PASS unsized_frame_window"
