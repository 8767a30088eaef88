#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Which window system the strip starts on when nobody chose one: X11 whenever
# the X display answers, whatever the session type says, so that the strip
# can place itself and stay on top; Qt's Wayland platform when only the
# compositor answers. Runs in a headless weston (scripts/with-weston.sh)
# beside the X server.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/wayland_lib.sh"

# Both answer: X11, for every session type a login may name.
for session in wayland tty x11 ""; do
  NORBEA_RUN=(env -u QT_QPA_PLATFORM XDG_SESSION_TYPE="$session" ./norbea)
  start_norbea
  close_norbea
done

# The X display does not answer, the compositor does: the strip starts on
# Wayland and ends as asked, with status 0.
: >"$WAYLAND_LOG"
(cd "$WORK" && WAYLAND_DEBUG=client XDG_SESSION_TYPE=tty DISPLAY=:9876 \
  exec env -u QT_QPA_PLATFORM ./norbea 2>"$WAYLAND_LOG") &
NORBEA_PID=$!
wait_for 20 grep -q 'xdg_surface@[0-9]*\.ack_configure' "$WAYLAND_LOG" ||
  fail "with a dead DISPLAY the strip did not show on Wayland: $(grep -v '^\[' "$WAYLAND_LOG" | head -n 3)"
kill -s TERM "$NORBEA_PID"
wait_norbea_end "SIGTERM on Wayland with a dead DISPLAY"

echo "PASS window_system_choice"
