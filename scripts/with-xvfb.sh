#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside a private X server (Xvfb) with the openbox window
# manager, and ends both afterwards.
# Usage: scripts/with-xvfb.sh COMMAND [ARG...]
set -euo pipefail

# Each X server of ours has a display number from 100 up that is held by a
# lock of ours (flock on /tmp/norbea-display-N.lock) from before the server
# starts until after it has ended. An X server that is ending removes its
# display's lock file and socket as it goes, so a new server started on its
# number meanwhile (as Xvfb's own -displayfd choice does, with many tests
# side by side) could be reached only now and then, or share the number with
# a third server. A number some other X server uses is passed over.
xvfb_pid=""
display=""
start_x_server() {
  local n _
  for n in $(seq 100 999); do
    exec {display_lock}>"/tmp/norbea-display-$n.lock" || continue
    if flock -n "$display_lock" && [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      Xvfb ":$n" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 100); do
        DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && { display=":$n"; return 0; }
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
      kill "$xvfb_pid" 2>/dev/null || true
      wait "$xvfb_pid" 2>/dev/null || true
      xvfb_pid=""
    fi
    exec {display_lock}>&-
  done
  echo "with-xvfb: Xvfb did not start on any display from :100 to :999" >&2
  exit 1
}
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # The display's lock goes only once its X server has ended.
  wait 2>/dev/null || true
  [ -n "${XDG_RUNTIME_DIR:-}" ] && [[ "$XDG_RUNTIME_DIR" == /tmp/norbea-runtime.* ]] && rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT
start_x_server

export DISPLAY="$display"
# For a test that ends the X server under the program.
export NORBEA_XVFB_PID="$xvfb_pid"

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
