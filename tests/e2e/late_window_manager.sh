#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A window manager that frames the strip only after the strip stopped waiting
# for it (a loaded machine, a window manager started late): the stored size is
# the outer one all the same, and the close writes back what was read.
# Runs under scripts/with-xvfb.sh with NORBEA_XVFB_NO_WM=1.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
printf 'ファイル,\r\n前,-1 \r\n上位置, 1500 \r\n左位置, 1500 \r\n高さ, 1500 \r\n幅, 13725 \r\n' |
  iconv -f UTF-8 -t CP932 >"$ini"
cp "$ini" "$WORK/before.ini"

start_norbea
sleep 3  # longer than the strip waits for a frame
openbox --sm-disable >/dev/null 2>&1 &
wait_for 30 framed || fail "openbox did not frame the strip"
# 13725 x 1500 twips outer: 915 x 100 pixels, frame and title bar included.
wait_for 10 outer_size_is 915 100 || fail "outer size $(outer_geometry "$WID"), not 915 x 100"

rm -f "$ini"
close_norbea
cmp -s "$ini" "$WORK/before.ini" || {
  xxd "$ini" >&2
  fail "the settings file written at the close differs from the one read at the start"
}
echo "PASS late_window_manager"
