#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command inside a private X server (Xvfb) with the openbox window
# manager, and ends both afterwards.
# Usage: scripts/with-xvfb.sh COMMAND [ARG...]
#
# NORBEA_X_SERVER=two-monitors runs Xorg with its dummy video driver instead
# (package xserver-xorg-video-dummy): one 3200 x 900 screen that RandR
# divides into two monitors side by side, LEFT (0, 0) and RIGHT (1600, 0),
# each 1600 x 900, as Qt sees two screens (QT_SCREEN_SCALE_FACTORS names
# them).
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
      if [ "${NORBEA_X_SERVER:-}" = two-monitors ]; then
        start_dummy_xorg "$n"
      else
        Xvfb ":$n" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
      fi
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
# Xorg with the dummy driver on display $1, in the background ($! its PID),
# its configuration and log in a folder of its own.
xorg_dir=""
start_dummy_xorg() {
  xorg_dir=$(mktemp -d /tmp/norbea-xorg.XXXXXX)
  cat >"$xorg_dir/xorg.conf" <<'CONF'
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 64000
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Option "ReducedBlanking"
  Modeline "3200x900" 240.0 3200 3248 3280 3360 900 903 908 934
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "3200x900"
    Virtual 3200 900
  EndSubSection
EndSection
CONF
  Xorg ":$1" -config "$xorg_dir/xorg.conf" -noreset -nolisten tcp -novtswitch -sharevts \
    -logfile "$xorg_dir/xorg.log" >/dev/null 2>&1 &
}
# The dummy's one output becomes the monitor LEFT; RIGHT has none of its own.
split_into_two_monitors() {
  local output
  output=$(xrandr --listmonitors | awk 'NR == 2 {print $NF}')
  xrandr --setmonitor LEFT 1600/423x900/238+0+0 "$output" >/dev/null
  xrandr --setmonitor RIGHT 1600/423x900/238+1600+0 none >/dev/null
  [ "$(xrandr --listmonitors | awk 'NR > 1 {print $2}' | tr '\n' ' ')" = "LEFT RIGHT " ] || {
    echo "with-xvfb: RandR did not make the monitors LEFT and RIGHT" >&2
    xrandr --listmonitors >&2
    exit 1
  }
}
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  # The display's lock goes only once its X server has ended.
  wait 2>/dev/null || true
  [ -n "${XDG_RUNTIME_DIR:-}" ] && [[ "$XDG_RUNTIME_DIR" == /tmp/norbea-runtime.* ]] && rm -rf "$XDG_RUNTIME_DIR"
  [ -n "$xorg_dir" ] && rm -rf "$xorg_dir"
  return 0
}
trap cleanup EXIT
start_x_server

export DISPLAY="$display"
[ "${NORBEA_X_SERVER:-}" != two-monitors ] || split_into_two_monitors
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
