# SPDX-License-Identifier: MIT
# Where a top-level window stands on an X display, in pixels, as the X server
# and the window manager report it. Sourced by the end-to-end tests
# (tests/e2e/lib.sh) and by scripts/screenshot.sh; needs xwininfo and xprop.

# client_geometry WID: x y width height of the client area, in root coordinates.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}

# frame_extents WID: left right top bottom of the frame the window manager
# puts around it.
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g'; }

# outer_geometry WID: x y width height of the window with its frame. Prints
# nothing and fails while the window manager has not framed the window yet
# (no frame extents), so that a caller's bounded wait simply tries again.
outer_geometry() {
  local x="" y="" w="" h="" l="" r="" t="" b=""
  read -r x y w h < <(client_geometry "$1") || true
  read -r l r t b < <(frame_extents "$1") || true
  local v
  for v in "$x" "$y" "$w" "$h" "$l" "$r" "$t" "$b"; do
    [[ "$v" =~ ^-?[0-9]+$ ]] || return 1
  done
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
