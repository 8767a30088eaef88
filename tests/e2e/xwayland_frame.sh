#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The strip on X11 under weston's XWayland, whose frame window holds an
# invisible 32-pixel shadow on every side and says nothing of it
# (_NET_FRAME_EXTENTS): the shadow is not taken for the frame, so the client
# area holds the button row; the frame cannot be known, so the place is
# written back as it was read; three starts and closes with nothing moved
# write the file they read. Runs under scripts/with-weston.sh with
# NORBEA_WESTON_XWAYLAND=1.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wayland_lib.sh"
ini="$WORK/Kestomi.ini"
export DISPLAY=${NORBEA_XWAYLAND_DISPLAY:?no XWayland display}
NORBEA_RUN=(env QT_QPA_PLATFORM=xcb ./norbea)

row_shown() { local x y w h; read -r x y w h < <(client_geometry "$WID") && [ "$h" -ge 22 ]; }
end_strip() {
  kill -s TERM "$NORBEA_PID"
  wait_norbea_end "$1"
}

# Without a settings file.
rm -f "$ini"
start_norbea
wait_for 10 row_shown || fail "without a settings file the client area is $(client_geometry "$WID")"
end_strip "SIGTERM without a settings file"
[ -f "$ini" ] || fail "no settings file written"

# A stored place and size: kept as read, three times.
stored_ini >"$WORK/stored.ini"
cp "$WORK/stored.ini" "$ini"
for run in 1 2 3; do
  start_norbea
  wait_for 10 row_shown || fail "start $run: the client area is $(client_geometry "$WID")"
  end_strip "SIGTERM, start $run"
  expect_same_settings "start $run under XWayland" "$WORK/stored.ini"
done
echo "PASS xwayland_frame"
