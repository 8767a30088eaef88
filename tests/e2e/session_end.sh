#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The end of a desktop session: the strip joins the session manager named by
# SESSION_MANAGER; at a log-out the manager asks it to save itself and then
# to die, which closes the window as a close by the user does: status 0,
# the six settings lines of the window's place, size and state, and the work
# typed and not saved kept in the recovery file.
. "$(dirname "$0")/lib.sh"
SM_BIN=${2:?usage: $0 norbea session-manager}

address="$WORK/session-manager-address"
"$SM_BIN" "$address" >"$WORK/session.log" 2>&1 &
sm_pid=$!
trap 'kill $sm_pid 2>/dev/null || true; cleanup_e2e' EXIT
wait_for 10 test -s "$address" || fail "the session manager did not start: $(cat "$WORK/session.log")"
SESSION_MANAGER=$(cat "$address")
export SESSION_MANAGER

start_norbea
wait_for 10 grep -q '^registered' "$WORK/session.log" ||
  fail "the strip did not join the session: $(cat "$WORK/session.log")"
move_strip 260 140 820 95
read -r l t w h < <(outer_geometry "$WID")
# Typed, never saved, and the log-out comes at once: the work is kept.
paste_into 0 "typed before the log-out ❄"

kill -USR1 "$sm_pid"   # log out
wait_for 15 strip_ended || fail "the end of the session did not end the strip: $(cat "$WORK/session.log")"
expect_strip_end "the end of the session"
sm_status=0
timeout 10 tail --pid="$sm_pid" -f /dev/null || true
wait "$sm_pid" || sm_status=$?
[ "$sm_status" -eq 0 ] || fail "the session manager ended with $sm_status: $(cat "$WORK/session.log")"

steps=$(tr '\n' ' ' <"$WORK/session.log")
[ "$steps" = "registered save-yourself sent saved die sent closed " ] ||
  fail "the session did not end through save-yourself and die: $steps"
expect_settings_file "after the end of the session" "" " 1 " "$l" "$t" "$w" "$h"
grep -q "^\*typed before the log-out ❄"$'\r'"$" "$WORK/Kestomi.ini.recovery" ||
  fail "the end of the session did not keep the typed work"
echo "PASS session_end"
