#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command beside a private Wayland compositor (weston), with a runtime
# folder of its own, and ends the compositor afterwards. The command gets
# WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland; DISPLAY stays as it was, so
# that it can start X11 programs too.
# Usage: scripts/with-weston.sh COMMAND [ARG...]
#
# weston runs with its headless backend: no screen and no input, so nothing
# can click into it. NORBEA_WESTON_BACKEND=x11 shows its output in a window
# of the X display instead (WxH: NORBEA_WESTON_SIZE, 1600x900 when not set;
# weston takes no output lower than 150), whose id the command finds in
# NORBEA_WESTON_WINDOW, so that xdotool can point and click into it.
# NORBEA_WESTON_XWAYLAND=1 has weston run XWayland too (package xwayland):
# its X display is in NORBEA_XWAYLAND_DISPLAY.
set -euo pipefail

backend=${NORBEA_WESTON_BACKEND:-headless}
size=${NORBEA_WESTON_SIZE:-1600x900}
case "$backend" in
  headless) backend_options=(--backend=headless-backend.so) ;;
  x11) backend_options=(--backend=x11-backend.so --use-pixman --output-count=1) ;;
  *) echo "with-weston: no backend \"$backend\" (headless or x11)" >&2; exit 2 ;;
esac
[ -z "${NORBEA_WESTON_XWAYLAND:-}" ] || backend_options+=(--xwayland)

runtime=$(mktemp -d /tmp/norbea-weston.XXXXXX)  # mode 0700, as Wayland wants it
socket=norbea-wayland
log="$runtime/weston.log"
weston_pid=""
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && wait "$weston_pid" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT

# No panel: the whole output is work area, so that a window as wide as the
# output stands at its left edge.
printf '[shell]\npanel-position=none\nbackground-color=0xff002244\n' >"$runtime/weston.ini"
XDG_RUNTIME_DIR="$runtime" weston --config="$runtime/weston.ini" --socket="$socket" \
  --idle-time=0 --width="${size%x*}" --height="${size#*x}" "${backend_options[@]}" \
  >"$log" 2>&1 &
weston_pid=$!

# weston is ready once its shell client runs: the desktop's own surfaces are
# made before any other client's window is placed.
ready() { [ -S "$runtime/$socket" ] && grep -q "launching '.*weston-desktop-shell'" "$log"; }
for _ in $(seq 100); do
  ready && break
  kill -0 "$weston_pid" 2>/dev/null || break
  sleep 0.1
done
if ! ready; then
  echo "with-weston: weston did not start" >&2
  sed 's/^/  weston: /' "$log" >&2
  exit 1
fi

if [ "$backend" = x11 ]; then
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --class '^Weston Compositor$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "with-weston: no weston window on $DISPLAY" >&2; exit 1; }
  export NORBEA_WESTON_WINDOW="$window"
fi

if [ -n "${NORBEA_WESTON_XWAYLAND:-}" ]; then
  xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)
  [ -n "$xwayland_display" ] || { echo "with-weston: weston runs no XWayland" >&2; exit 1; }
  export NORBEA_XWAYLAND_DISPLAY="$xwayland_display"
fi

export XDG_RUNTIME_DIR="$runtime"
export WAYLAND_DISPLAY="$socket"
export QT_QPA_PLATFORM=wayland
"$@"
