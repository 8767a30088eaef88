#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X server goes away while the strip runs (a display manager restarts,
# a remote display drops): the settings file holds the place and size the
# window had, moved since the start; the strip ends with status 1 and one
# line on standard error that names the display.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
expected_ini "" " 1 " 100 100 915 100 >"$ini"
NORBEA_RUN=(bash -c 'exec ./norbea 2>err')

start_norbea
move_strip 240 130
read -r l t w h < <(outer_geometry "$WID")

kill "${NORBEA_XVFB_PID:?run under scripts/with-xvfb.sh}"
await_strip_end "the lost display"
[ "$STRIP_STATUS" -eq 1 ] || fail "the strip ended with status $STRIP_STATUS, not 1"
[ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "not one line on standard error: $(cat "$WORK/err")"
grep -qF "the X display \"$DISPLAY\" was lost" "$WORK/err" || fail "the message says: $(cat "$WORK/err")"
expect_settings_file "display lost" "" " 1 " "$l" "$t" "$w" "$h"
echo "PASS display_lost"
