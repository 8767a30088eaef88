#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The strip's height stays within 720 and 5000 twips (48 and 333 pixels of
# outer frame at 15 twips to the pixel) whoever resizes it: the user dragging
# the frame's edge, or a request the window manager carries out. Restoring it
# from minimized lays the columns out for the width it has then, and after
# every change the process settles and stays idle: also at widths that leave
# the columns next to no width, with text in every column, after which a
# wider window lays them out again.
. "$(dirname "$0")/lib.sh"

outer_height() {
  local x y w h
  read -r x y w h < <(outer_geometry "$WID")
  echo "$h"
}
outer_width() {
  local x y w h
  read -r x y w h < <(outer_geometry "$WID")
  echo "$w"
}
outer_height_is() { [ "$(outer_height)" -eq "$1" ]; }
wm_state_is() { xprop -id "$WID" WM_STATE | grep -q "window state: $1"; }

expect_outer_height() {
  wait_for 5 outer_height_is "$1" || fail "$2: outer height $(outer_height), expected $1"
}

# The user drags the middle of the frame's bottom edge until the client area
# is $1 pixels high; a stop halfway passes openbox's drag threshold. openbox
# answers no ping and tells nothing of the drag until it is over, so the
# pauses let it take each step in.
drag_bottom_edge_to() {
  local x y w h l r t b
  read -r x y w h < <(client_geometry "$WID")
  read -r l r t b < <(frame_extents "$WID")
  local px=$((x + w / 2)) py=$((y + h + b / 2))
  local target=$((py + $1 - h))
  xdotool mousemove "$px" "$py" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove "$px" $(((py + target) / 2)) sleep 0.2 mousemove "$px" "$target" sleep 0.3 mouseup 1
}

# Column 9 ends W - 95 twips from the client area's left edge, W the outer
# width: its last pixel is its frame, and from there to the client area's
# right edge the strip's light grey shows (row 10, below the columns' tops).
columns_fill_width() {
  local x y w h
  read -r x y w h < <(client_geometry "$WID")
  local edge
  edge=$(awk -v W="$(($(outer_width) * 15))" 'BEGIN {printf "%d", (W - 95) / 15 + 0.5}')
  [ "$edge" -ge 2 ] && [ "$edge" -lt "$w" ] || return 1
  import -window "$WID" "$WORK/shot.png" 2>/dev/null || return 1
  local row
  row=$(convert "$WORK/shot.png" -crop "$((w - edge + 1))x1+$((edge - 1))+10" +repage txt:- |
        awk 'NR > 1 {print $3}')
  local first rest
  first=$(echo "$row" | head -n 1)
  rest=$(echo "$row" | tail -n +2 | sort -u)
  [ "$first" != "#C0C0C0" ] && [ "$rest" = "#C0C0C0" ]
}

# No endless round of resizes: over one second the geometry stays as it is
# and the process uses next to no processor time (clock ticks of 1/100 s).
# What does not happen has no event: the second is the span looked at.
settles() {
  local before after t0 t1
  before="$(client_geometry "$WID")"
  t0=$(awk '{print $14 + $15}' "/proc/$NORBEA_PID/stat")
  sleep 1
  t1=$(awk '{print $14 + $15}' "/proc/$NORBEA_PID/stat")
  after="$(client_geometry "$WID")"
  [ "$before" = "$after" ] || fail "$1: still resizing ($before, then $after)"
  [ $((t1 - t0)) -le 10 ] || fail "$1: $((t1 - t0)) ticks of processor time in an idle second"
}

width_is() { read -r _ _ w _ < <(client_geometry "$WID"); [ "$w" -eq "$1" ]; }

start_norbea
# Room below the window for the drags.
move_strip 40 30

# As created the client area is 22 pixels high: 47 outer, below 720 twips.
expect_outer_height 48 "start"
wait_for 5 columns_fill_width || fail "start: the columns do not fill the width"
settles "start"

drag_bottom_edge_to 200
expect_outer_height 225 "dragged to 200"
drag_bottom_edge_to 20
expect_outer_height 48 "dragged to 20"
settles "dragged to 20"

drag_bottom_edge_to 600
expect_outer_height 333 "dragged to 600"
settles "dragged to 600"
wait_for 5 columns_fill_width || fail "dragged to 600: the columns do not fill the width"

# A resize the window manager carries out for another program.
read -r _ _ w _ < <(client_geometry "$WID")
xdotool windowsize "$WID" "$w" 20
expect_outer_height 48 "asked for 20"
xdotool windowsize "$WID" "$w" 600
expect_outer_height 333 "asked for 600"
settles "asked for 600"

# Minimized, the window is made narrower; restored, its columns follow.
xdotool windowminimize "$WID"
wait_for 5 wm_state_is Iconic || fail "the window did not minimize"
xdotool windowsize "$WID" 600 308
wait_for 5 width_is 600 || fail "the minimized window did not become 600 pixels wide"
xdotool windowactivate "$WID"
wait_for 5 wm_state_is Normal || fail "the window was not restored"
read -r _ _ w _ < <(client_geometry "$WID")
[ "$w" -eq 600 ] || fail "restored at width $w, expected 600"
expect_outer_height 333 "restored"
wait_for 5 columns_fill_width || fail "restored: the columns are not laid out for 600 pixels"
settles "restored"

# Text in every column; 250, 120 and 30 pixels wide (columns of about 14
# pixels, 1 pixel, and the width they had, as below 1700 twips the columns
# are not laid out), then as wide as at the start.
start_width=$(layout LAYOUT_CLIENT_WIDTH)
xdotool windowsize "$WID" "$start_width" 200
wait_for 5 width_is "$start_width" || fail "the window did not become as wide as at the start"
for column in 0 1 2 3 4 5 6 7 8 9; do
  paste_into "$column" "snippet $column, a few words long, in column $column"
done
for narrow in 250 120 30 "$start_width"; do
  xdotool windowsize "$WID" "$narrow" 200
  wait_for 5 width_is "$narrow" || fail "the window did not become $narrow pixels wide"
  strip_settled
  settles "$narrow pixels wide"
done
wait_for 5 columns_fill_width || fail "widened again: the columns do not fill the width"
[ "$(column_text 9)" = "snippet 9, a few words long, in column 9" ] ||
  fail "column 9 lost its text on the way"

close_norbea
echo "PASS resize"
