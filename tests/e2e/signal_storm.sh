#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A thousand SIGTERMs in a row, twenty times over: the first closes the
# strip, which writes its settings file; the others end it at once, except
# while the file is being written, when they wait for the rename. Whenever a
# signal strikes, no temporary file is left beside the settings file, and the
# file holds either the six lines of the run before or those of this run.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"

# A pause of $1 seconds without starting a process: a read that times out
# on a pipe nobody writes.
exec {idle}<> <(:)
pause() { read -r -t "$1" -u "$idle" _ || true; }

# What a strip killed by SIGKILL in the middle of a write leaves (the
# writer's own naming), and a file of someone else's of a like name: the
# first goes at the next write of the settings file, the second stays.
printf 'half\r\n' >"$WORK/.Kestomi.ini.norbea-0k1ll3d"
printf 'mine\r\n' >"$WORK/.Kestomi.ini.bak"

rounds=20 written=0 kept=0
for round in $(seq "$rounds"); do
  start_norbea
  move_strip $((100 + 7 * round)) $((80 + 5 * round))
  read -r l t w h < <(outer_geometry "$WID")
  expected_ini "" " 1 " "$l" "$t" "$w" "$h" >"$WORK/new.ini"
  if [ -f "$ini" ]; then cp "$ini" "$WORK/old.ini"; else : >"$WORK/old.ini"; fi

  # The gap between the signals differs from round to round (0 to 2 ms), so
  # that the second one lands at another moment of the close each time.
  gap=$(printf '0.%04d' $(( (round % 5) * 5 )))
  for _ in $(seq 1000); do
    kill -TERM "$NORBEA_PID" 2>/dev/null || break
    pause "$gap"
  done
  await_strip_end "round $round: the signals"
  # Ended by the close (0) or by a later SIGTERM's default effect (143).
  [ "$STRIP_STATUS" -eq 0 ] || [ "$STRIP_STATUS" -eq 143 ] || fail "round $round: status $STRIP_STATUS"

  left=$(cd "$WORK" && find . -maxdepth 1 -name '.Kestomi.ini.*' ! -name '.Kestomi.ini.bak' \
    ! -name '.Kestomi.ini.norbea-0k1ll3d' -printf '%f ')
  [ -z "$left" ] || fail "round $round: a temporary file was left: $left"
  [ -f "$ini" ] || [ ! -s "$WORK/old.ini" ] || fail "round $round: the settings file is gone"
  if [ -f "$ini" ] && cmp -s "$ini" "$WORK/new.ini"; then
    written=$((written + 1))
  elif { [ -f "$ini" ] && cmp -s "$ini" "$WORK/old.ini"; } || { [ ! -f "$ini" ] && [ ! -s "$WORK/old.ini" ]; }; then
    kept=$((kept + 1))
  else
    xxd "$ini" >&2 || true
    fail "round $round: the settings file is neither the old nor the new six lines"
  fi
done
[ ! -e "$WORK/.Kestomi.ini.norbea-0k1ll3d" ] || fail "the killed strip's temporary file is still there"
[ "$(cat "$WORK/.Kestomi.ini.bak")" = $'mine\r' ] || fail "a file of a like name was touched"
echo "settings written in $written rounds, kept from the round before in $kept"
# The held signals wait for the file; the first signal always gets it written.
[ "$written" -gt 0 ] || fail "no round wrote the settings file"
echo "PASS signal_storm"
