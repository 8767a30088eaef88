#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On Qt's Wayland platform a window is told nothing of its place: the strip
# started there and ended by SIGTERM writes back the top and left it read
# (the top-left corner, 0 and 0, without a settings file), never what Qt
# reports, and the next start on X11 stands at the stored place. Runs in a
# headless weston (scripts/with-weston.sh) beside the X server.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wayland_lib.sh"
ini="$WORK/Kestomi.ini"
stored_ini >"$WORK/stored.ini"

# Stored, started, nothing moved, SIGTERM: the file is as it was.
cp "$WORK/stored.ini" "$ini"
start_norbea_on_wayland
kill -s TERM "$NORBEA_PID"
wait_norbea_end "SIGTERM on Wayland"
expect_same_settings "SIGTERM on Wayland" "$WORK/stored.ini"

# The next start on X11 stands at the stored place, with the stored size.
NORBEA_RUN=(env QT_QPA_PLATFORM=xcb ./norbea)
start_norbea
placed() { [ "$(outer_geometry "$WID")" = "$STORED_LEFT $STORED_TOP $STORED_WIDTH $STORED_HEIGHT" ]; }
wait_for 5 placed || fail "on X11 the strip stands at $(outer_geometry "$WID"), not at the stored place"
close_norbea
expect_same_settings "closing on X11" "$WORK/stored.ini"

# Without a settings file: the corner, and the size the window has.
rm -f "$ini"
start_norbea_on_wayland
kill -s TERM "$NORBEA_PID"
wait_norbea_end "SIGTERM on Wayland without a settings file"
[ -f "$ini" ] || fail "no settings file written on Wayland"
place=$(iconv -f CP932 "$ini" | sed -n '3,4p' | tr -d '\r' | tr '\n' '|')
[ "$place" = "上位置, 0 |左位置, 0 |" ] || fail "without a settings file the place written is $place"
size=$(iconv -f CP932 "$ini" | sed -n '5,6p' | tr -d '\r' | tr '\n' '|')
[[ "$size" =~ ^高さ,\ [0-9]+\ \|幅,\ [0-9]+\ \|$ ]] || fail "without a settings file the size written is $size"

echo "PASS wayland_place"
