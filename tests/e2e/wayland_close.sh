#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On Qt's Wayland platform a close of the window leaves the stored place in
# the settings file, as SIGTERM does. weston draws no title bars; Qt draws
# the strip's own, with its close button at the right end. weston runs in a
# window of the X server (scripts/with-weston.sh, backend x11) exactly as wide
# as the strip, so the strip stands at its left edge; its top is found on a
# picture of weston's output, and xdotool clicks the close button.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wayland_lib.sh"
ini="$WORK/Kestomi.ini"
stored_ini >"$WORK/stored.ini"
W=${NORBEA_WESTON_WINDOW:?run under scripts/with-weston.sh with NORBEA_WESTON_BACKEND=x11}

# Down the middle of weston's output, which begins with the desktop's
# background (with-weston.sh's weston.ini), the first row that is not the
# background: the top of the strip's title bar.
strip_top() {
  import -window "$W" png:- 2>/dev/null |
    convert - -crop "1x$(xwininfo -id "$W" | awk '/^ *Height:/ {print $2}')+300+0" -depth 8 txt:- |
    awk -F'[,:]' '/^#/ {next} NR == 2 && !/#002244/ {bare = 1}
                  !top && !/#002244/ {top = $2} END {if (bare || !top) exit 1; print top}'
}

cp "$WORK/stored.ini" "$ini"
start_norbea_on_wayland
wait_for 10 strip_top >/dev/null || fail "the strip does not show in weston's output"
top=$(strip_top)
# weston takes a pointer in only once it has entered its window: the pointer
# starts at a corner of the screen outside it.
read -r wx wy _ _ < <(client_geometry "$W")
# weston answers no ping and tells nothing of where it has the pointer: a
# pause after each move lets it take the move in.
if [ "$wx" -gt 0 ] && [ "$wy" -gt 0 ]; then xdotool mousemove 0 0; else xdotool mousemove 1599 899; fi
sleep 0.2
for x in 300 450 560 575 582; do
  xdotool mousemove --window "$W" "$x" $((top + 15))
  sleep 0.2
done
# On a loaded machine a click can come before weston has taken the pointer
# in; a user would click again.
for clicks in 1 2 3; do
  xdotool click 1
  wait_for 5 strip_ended && break
done
wait_norbea_end "the close button on Wayland"
expect_same_settings "closing on Wayland" "$WORK/stored.ini"

echo "PASS wayland_close"
