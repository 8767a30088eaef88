# SPDX-License-Identifier: MIT
# Steps for the strip on Qt's Wayland platform, in the compositor that
# scripts/with-weston.sh started (WAYLAND_DISPLAY); sourced after lib.sh,
# whose X server runs beside it. Every wait is bounded.
WAYLAND_LOG="$WORK/wayland.log"

# A Wayland client is told nothing of its place, so nothing on the X side
# can see the strip: it is up once it has answered the compositor's first
# configure of its window, as libwayland's own protocol log shows.
start_norbea_on_wayland() {
  : >"$WAYLAND_LOG"
  (cd "$WORK" && WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland exec ./norbea 2>"$WAYLAND_LOG") &
  NORBEA_PID=$!
  wait_for 20 grep -q 'xdg_surface@[0-9]*\.ack_configure' "$WAYLAND_LOG" ||
    fail "the strip did not show on Wayland"
  # The first tick of the start-up timer, 10 ms after the window shows:
  # nothing tells of it, and no ping reaches a Wayland client, so a pause
  # well past it.
  sleep 0.5
}

# The strip must end within 10 s, with status 0: wait_norbea_end WHAT.
wait_norbea_end() { expect_strip_end "$1"; }

# The settings file is byte for byte the one in $2: expect_same_settings WHAT FILE.
expect_same_settings() {
  cmp -s "$WORK/Kestomi.ini" "$2" || {
    iconv -f CP932 "$WORK/Kestomi.ini" | cat -A >&2; echo "expected:" >&2
    iconv -f CP932 "$2" | cat -A >&2
    fail "$1: the settings file differs"
  }
}

# The file the tests store: top 1500, left 3000, height 1200, width 9000
# twips (100, 200, 80 and 600 pixels), on top, no memo file.
STORED_LEFT=200 STORED_TOP=100 STORED_WIDTH=600 STORED_HEIGHT=80
stored_ini() { expected_ini "" " 1 " $STORED_LEFT $STORED_TOP $STORED_WIDTH $STORED_HEIGHT; }
