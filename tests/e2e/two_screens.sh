#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two monitors of different scale side by side (Xorg's dummy driver divided
# by RandR into LEFT and RIGHT, 1600 x 900 device pixels each; scales set as
# a desktop sets them, by QT_SCREEN_SCALE_FACTORS): a strip stored on either
# monitor stands there, on that monitor's scale, and three starts and closes
# with nothing moved write back the file they read, byte for byte.
# Runs under scripts/with-xvfb.sh with NORBEA_X_SERVER=two-monitors.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
[ "$(xrandr --listmonitors | awk 'NR > 1 {print $2}' | tr '\n' ' ')" = "LEFT RIGHT " ] ||
  fail "the X server does not have the monitors LEFT and RIGHT"

# Qt's own coordinates: each monitor's top-left corner as on the X server,
# what lies on it scaled about that corner. A place given in them (pixels):
# the frame stands, in device pixels, at corner + (place - corner) x scale.
native() {  # value corner scale
  echo $(($2 + ($1 - $2) * $3))
}

for factors in "LEFT=1;RIGHT=2" "LEFT=2;RIGHT=1"; do
  for monitor in LEFT RIGHT; do
    if [ "$monitor" = LEFT ]; then corner=0; else corner=1600; fi
    scale=$(echo "$factors" | tr ';' '\n' | awk -F= -v m="$monitor" '$1 == m {print $2}')
    left=$((corner + 100)) top=60 width=600 height=80
    expected_ini "" " 1 " $left $top $width $height >"$WORK/stored.ini"
    cp "$WORK/stored.ini" "$ini"
    what="$monitor of $factors"
    NORBEA_RUN=(env QT_SCREEN_SCALE_FACTORS="$factors" ./norbea)
    for run in 1 2 3; do
      start_norbea
      want="$(native $left $corner "$scale") $((top * scale)) $((width * scale)) $((height * scale))"
      placed() { [ "$(outer_geometry "$WID")" = "$want" ]; }
      wait_for 10 placed ||
        fail "$what, start $run: the frame stands at $(outer_geometry "$WID"), not at $want"
      close_norbea
      cmp -s "$ini" "$WORK/stored.ini" || {
        iconv -f CP932 "$ini" | cat -A >&2
        fail "$what, close $run: the settings file is not the one read"
      }
    done
  done
done
echo "PASS two_screens"
