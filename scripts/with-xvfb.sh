#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside a private X server (Xvfb) with the openbox window
# manager, and ends both afterwards.
# Usage: scripts/with-xvfb.sh COMMAND [ARG...]
set -euo pipefail

# Xvfb picks a free display itself and reports its number, so that tests
# running side by side never race for one.
fifo=$(mktemp -u /tmp/norbea-xvfb.XXXXXX)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$fifo" || number=""
rm -f "$fifo"
[ -n "$number" ] || { echo "with-xvfb: Xvfb did not start" >&2; kill "$xvfb_pid" 2>/dev/null; exit 1; }
display=":$number"
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  [ -n "${XDG_RUNTIME_DIR:-}" ] && [[ "$XDG_RUNTIME_DIR" == /tmp/norbea-runtime.* ]] && rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

export DISPLAY="$display"
# For a test that ends the X server under the program.
export NORBEA_XVFB_PID="$xvfb_pid"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "with-xvfb: Xvfb did not start on $display" >&2; exit 1; }

# NORBEA_XVFB_NO_WM=1 leaves the window manager out; the command may start
# one itself; it ends with the X server.
start_window_manager() {
  # openbox is ready once it owns the WM selection and has set its check
  # window. One that died or did not get there within 10 s is started anew
  # (seen once under a full parallel run); a test without a window manager
  # would only fail later and for a reason that is hard to see, so after
  # three tries the wrapper stops here.
  local try _ wm_log
  wm_log=$(mktemp /tmp/norbea-openbox.XXXXXX)
  for try in 1 2 3; do
    openbox --sm-disable >/dev/null 2>"$wm_log" &
    wm_pid=$!
    for _ in $(seq 100); do
      wm_ready && { rm -f "$wm_log"; return 0; }
      kill -0 "$wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    wm_ready && { rm -f "$wm_log"; return 0; }
    echo "with-xvfb: openbox did not start on $display (try $try)" >&2
    sed 's/^/  openbox: /' "$wm_log" >&2
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  done
  rm -f "$wm_log"
  exit 1
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
[ -n "${NORBEA_XVFB_NO_WM:-}" ] || start_window_manager

unset WAYLAND_DISPLAY
XDG_RUNTIME_DIR=$(mktemp -d /tmp/norbea-runtime.XXXXXX)
export XDG_RUNTIME_DIR
export QT_QPA_PLATFORM=xcb
"$@"
