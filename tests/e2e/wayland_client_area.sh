#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# On Qt's Wayland platform the title bar is the window's own and counts in
# its outer height: without a settings file, and with a stored height of
# 720 twips, the client area still holds the 22-pixel button row, at scale
# 1 and 2; three starts and closes at 1, 1.5 and 2 write the same six lines,
# and at 2x the width is cut to the screen. Runs in
# weston (scripts/with-weston.sh), in a session bus of its own, reading the
# client area through AT-SPI.
if [ -z "${NORBEA_E2E_OWN_SESSION_BUS:-}" ]; then
  NORBEA_E2E_OWN_SESSION_BUS=1 exec timeout 280 dbus-run-session -- "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wayland_lib.sh"
. "$(dirname "$0")/atspi_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
ini="$WORK/Kestomi.ini"
start_accessibility_bus

client_area() { timeout 60 /usr/bin/python3 "$here/client_area.py" || fail "no client area through AT-SPI"; }
# The start is over once the first tick has run and the frame is known:
# the client area holds the row by then, or never.
row_shown() { local w h; read -r w h < <(client_area) && [ "$h" -ge 22 ]; }

for scale in 1 2; do
  for stored in none 720; do
    if [ "$stored" = none ]; then rm -f "$ini"; else expected_ini "" " 1 " 0 0 600 48 >"$ini"; fi
    QT_SCALE_FACTOR=$scale start_norbea_on_wayland
    wait_for 10 row_shown ||
      fail "scale $scale, stored height $stored: the client area is $(client_area), the button row is cut"
    kill -s TERM "$NORBEA_PID"
    wait_norbea_end "SIGTERM at scale $scale"
  done
done

# Three starts and closes with nothing moved write the six lines the first
# one wrote, at every scale; at 2x the layout's width (907 pixels of client
# area, 1814 on the screen) is cut to weston's 1600-pixel output, 800 pixels.
for scale in 1 1.5 2; do
  rm -f "$ini"
  QT_SCALE_FACTOR=$scale start_norbea_on_wayland
  kill -s TERM "$NORBEA_PID"
  wait_norbea_end "SIGTERM at scale $scale"
  cp "$ini" "$WORK/first.ini"
  width=$(iconv -f CP932 "$ini" | sed -n 6p | tr -dc 0-9)
  [ "$scale" != 2 ] || [ "$width" -le 12000 ] ||
    fail "at 2x the width written is $width twips, wider than the 12000 of the screen"
  for run in 2 3 4; do
    QT_SCALE_FACTOR=$scale start_norbea_on_wayland
    kill -s TERM "$NORBEA_PID"
    wait_norbea_end "SIGTERM at scale $scale, start $run"
    expect_same_settings "start $run at scale $scale" "$WORK/first.ini"
  done
done
echo "PASS wayland_client_area"
