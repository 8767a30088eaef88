#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SIGTERM, SIGINT and SIGHUP end the strip as a close of its window does:
# status 0, and the settings file holds the six lines of the window's place,
# size and state. A signal while the window is minimized leaves the file as
# it was; one while the open dialog is up cancels the dialog and ends the
# strip all the same.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"

# A background job of a script starts with SIGINT ignored, and the strip
# keeps an ignored signal ignored (as after nohup); started in a terminal,
# where Ctrl+C reaches it, it has SIGINT at its default.
NORBEA_RUN=(env --default-signal=INT ./norbea)

# Sends the signal; the strip must end within a bounded wait, with status 0.
end_by_signal() {
  kill -s "$1" "$NORBEA_PID"
  expect_strip_end "SIG$1"
}

for sig in TERM INT HUP; do
  rm -f "$ini"
  start_norbea
  move_strip 240 130 760 90
  read -r l t w h < <(outer_geometry "$WID")
  end_by_signal "$sig"
  expect_settings_file "SIG$sig" "" " 1 " "$l" "$t" "$w" "$h"
done

# Minimized: the file of the last end stays as it was.
cp "$ini" "$WORK/before.ini"
start_norbea
xdotool windowmove "$WID" 400 300
xdotool windowminimize --sync "$WID"
strip_settled
end_by_signal TERM
cmp -s "$ini" "$WORK/before.ini" || fail "a signal while minimized changed the settings file"

# The open dialog is up: it is cancelled, and the settings are written.
rm -f "$ini"
start_norbea
click_load_button
wait_for 10 other_window >/dev/null || fail "no file dialog appeared"
end_by_signal TERM
[ -f "$ini" ] || fail "a signal while the file dialog was open wrote no settings file"

echo "PASS signals"
