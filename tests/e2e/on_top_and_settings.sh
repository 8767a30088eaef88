#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Always on top and the settings file, with a real window manager: the first
# start is on top with the yellow picture; the front button switches the
# above state; a moved and resized strip writes its outer place, size and
# state byte for byte and comes back there; restarts are stable; closing
# while minimized leaves the file as it was.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"

above() { xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
# The front button's picture: the yellow 前 has pure yellow pixels.
front_is_yellow() {
  import -window "$WID" "$WORK/w.png" 2>/dev/null
  convert "$WORK/w.png" -crop 25x22+48+0 +repage -fill black +opaque '#FFFF00' \
    -format '%[fx:maxima.r]' info: | grep -q '^1'
}

# First start: no settings file.
start_norbea
wait_for 5 above || fail "first start is not on top"
front_is_yellow || fail "first start does not show the yellow picture"
click_front_button
wait_for 5 bash -c "! xprop -id $WID _NET_WM_STATE | grep -q ABOVE" || fail "front click left it on top"
front_is_yellow && fail "normal state still shows the yellow picture"
click_front_button
wait_for 5 above || fail "second front click did not bring it back on top"
front_is_yellow || fail "on-top state lost its yellow picture"
click_front_button   # normal again, and so stored

# Moved and resized by the window manager's own requests.
move_strip 200 150 700 80
read -r fl ft fw fh < <(outer_geometry "$WID")
close_norbea
expect_settings_file "after closing" "" "-1 " "$fl" "$ft" "$fw" "$fh"

# A memo file named in the settings is reloaded; the strip comes back at its
# place, with its size and state, and restarts write the same file again.
printf 'remembered\r\n' | to_cp932 >"$WORK/memo.txt"
expected_ini "$WORK/memo.txt" "-1 " "$fl" "$ft" "$fw" "$fh" >"$ini"
cp "$ini" "$WORK/first.ini"
for run in 1 2 3 4 5; do
  start_norbea
  read -r l t w h < <(outer_geometry "$WID")
  [ "$l $t $w $h" = "$fl $ft $fw $fh" ] || fail "restart $run came back at $l $t $w $h, not $fl $ft $fw $fh"
  above && fail "restart $run is on top, the file said normal"
  [ "$(column_text 0)" = remembered ] || fail "restart $run did not reload the memo file"
  close_norbea
  cmp -s "$ini" "$WORK/first.ini" || fail "restart $run wrote a different settings file"
done

# Closing while minimized leaves the file as it was, even after a switch.
start_norbea
click_front_button
xdotool windowminimize --sync "$WID"
strip_settled
close_norbea
cmp -s "$ini" "$WORK/first.ini" || fail "closing while minimized changed the settings file"

echo "PASS on_top_and_settings"
