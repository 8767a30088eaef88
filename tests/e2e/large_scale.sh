#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# At twice the scale the layout's width (907 pixels of client area) is wider
# than the 1600 x 900 screen: without a settings file the strip is cut to the
# screen's width, so its whole frame, the close button included, is on it.
# A stored width is kept as stored.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
export QT_SCALE_FACTOR=2
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

on_screen() {
  read -r l t w h < <(outer_geometry "$WID") &&
    [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((l + w)) -le "$screen_w" ] && [ $((t + h)) -le "$screen_h" ]
}
start_norbea
wait_for 10 on_screen || fail "the frame $(outer_geometry "$WID") is not wholly on the ${screen_w}x${screen_h} screen"
close_norbea

# 6000 twips wide: 400 device-independent pixels, 800 on the screen.
expected_ini "" "-1 " 10 10 400 50 >"$ini"
start_norbea
width_is() { read -r _ _ w _ < <(outer_geometry "$WID") && [ "$w" -eq 800 ]; }
wait_for 10 width_is || fail "the stored width became $(outer_geometry "$WID"), not 800 pixels"
close_norbea
grep -q "$(printf '幅, 6000 ' | to_cp932)" "$ini" || fail "the close did not write the stored width back"
echo "PASS large_scale"
