#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# At 1.5 times the scale a stored size whose client area comes out an odd
# number of device pixels keeps it: three starts and closes with nothing
# moved write back the file they read (Qt's hints would have the window
# manager size the window in steps of two device pixels).
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
NORBEA_RUN=(env QT_SCALE_FACTOR=1.5 ./norbea)
# 80 device-independent pixels high: 120 on the screen, openbox's frame an
# odd 25 of them.
for height in 80 81 48; do
  expected_ini "" " 1 " 200 100 600 $height >"$WORK/stored.ini"
  cp "$WORK/stored.ini" "$ini"
  for run in 1 2 3; do
    start_norbea
    close_norbea
    cmp -s "$ini" "$WORK/stored.ini" || {
      iconv -f CP932 "$ini" | cat -A >&2
      fail "height $height at 1.5x, close $run: the settings file is not the one read"
    }
  done
done
echo "PASS fractional_scale"
