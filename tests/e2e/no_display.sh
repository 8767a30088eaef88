#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where no display can be opened, the strip says so in one line on standard
# error, naming DISPLAY, and ends with status 1, writing no settings file:
# with DISPLAY unset (the platform chosen as xcb, or not chosen at all) and
# with a DISPLAY that does not answer. The offscreen platform needs no
# display and still starts; a signal ends it with its settings written.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"

# A display number nobody serves.
free_display() {
  local n
  for n in $(seq 900 999); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
  done
  fail "no free display number"
}

expect_no_display() {  # what, env arguments...
  local what=$1; shift
  local status=0
  (cd "$WORK" && timeout 20 env "$@" ./norbea >"$WORK/out" 2>"$WORK/err") || status=$?
  [ "$status" -eq 1 ] || fail "$what: status $status, not 1 ($(cat "$WORK/err"))"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$what: not one line on standard error: $(cat "$WORK/err")"
  grep -q '^norbea: no display could be opened' "$WORK/err" || fail "$what: says $(cat "$WORK/err")"
  grep -q 'set DISPLAY' "$WORK/err" || fail "$what: does not name DISPLAY: $(cat "$WORK/err")"
  [ ! -s "$WORK/out" ] || fail "$what: wrote to standard output: $(cat "$WORK/out")"
  [ ! -e "$ini" ] && [ ! -e "$XDG_CONFIG_HOME/norbea/Kestomi.ini" ] || fail "$what: a settings file was written"
}

expect_no_display "no DISPLAY, xcb chosen" -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
expect_no_display "no DISPLAY, no platform chosen" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
expect_no_display "an empty DISPLAY" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=
display=$(free_display)
expect_no_display "DISPLAY=$display, nobody there" -u WAYLAND_DISPLAY DISPLAY="$display"
grep -q "\"$display\"" "$WORK/err" || fail "the line does not name $display: $(cat "$WORK/err")"

# Offscreen needs no display.
(cd "$WORK" && exec env -u DISPLAY QT_QPA_PLATFORM=offscreen ./norbea 2>/dev/null) &
NORBEA_PID=$!
# Offscreen, nothing outside the process tells that the strip is up; a strip
# that cannot start without a display ends at once, well within the pause.
sleep 2
kill -0 "$NORBEA_PID" 2>/dev/null || fail "the strip did not start offscreen without a display"
kill -s TERM "$NORBEA_PID"
status=0
timeout 10 tail --pid="$NORBEA_PID" -f /dev/null || fail "SIGTERM did not end the offscreen strip"
wait "$NORBEA_PID" || status=$?
NORBEA_PID=""
[ "$status" -eq 0 ] || fail "the offscreen strip ended with status $status"
[ "$(iconv -f CP932 -t UTF-8 "$ini" | wc -l)" -eq 6 ] || fail "the offscreen strip wrote no six settings lines"

echo "PASS no_display"
