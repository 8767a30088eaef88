#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stored place whose title bar lies off the 1600x900 screen (a monitor
# since unplugged, another scale) brings the strip back onto the screen at
# the nearest place with its size kept: off to the right, below, and both. A
# place on the screen, also one only partly on it, is kept to the pixel.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

# The outer size of a start without a settings file: the stored one below.
start_norbea
read -r _ _ w h < <(outer_geometry "$WID")
close_norbea

check_place() {  # what, stored left, stored top (pixels), expected left, expected top
  expected_ini "" "-1 " "$2" "$3" "$w" "$h" >"$ini"
  start_norbea
  local l t ow oh
  read -r l t ow oh < <(outer_geometry "$WID")
  [ "$ow $oh" = "$w $h" ] || fail "$1: the size became ${ow}x${oh}, not the stored ${w}x${h}"
  [ "$l $t" = "$4 $5" ] || fail "$1: the strip stands at $l $t, not at $4 $5"
  # Moved, the whole window is on the screen, its title bar and buttons with it.
  if [ "$2 $3" != "$4 $5" ]; then
    [ "$l" -ge 0 ] && [ $((l + ow)) -le "$screen_w" ] && [ "$t" -ge 0 ] &&
      [ $((t + oh)) -le "$screen_h" ] || fail "$1: the window is not wholly on the screen at $l $t"
  fi
  close_norbea
}

check_place "off to the right" 2000 100 $((screen_w - w)) 100
check_place "below" 200 2000 200 $((screen_h - h))
check_place "off to the right and below" 30000 30000 $((screen_w - w)) $((screen_h - h))
check_place "on the screen" 200 100 200 100
check_place "partly on the screen" $((screen_w - 100)) $((screen_h - h + 10)) \
  $((screen_w - 100)) $((screen_h - h + 10))

echo "PASS off_screen_place"
