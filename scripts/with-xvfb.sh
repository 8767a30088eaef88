#!/usr/bin/env bash
# Runs a command inside a private X server (Xvfb) with the openbox window
# manager, on the first free display from :90 on, and ends both afterwards.
# Usage: scripts/with-xvfb.sh COMMAND [ARG...]
set -euo pipefail

display=""
for n in $(seq 90 190); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "with-xvfb: no free X display" >&2; exit 1; }

Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT

export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "with-xvfb: Xvfb did not start on $display" >&2; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
wm_pid=$!
# openbox is ready once it owns the WM selection and has set its check window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
"$@"
