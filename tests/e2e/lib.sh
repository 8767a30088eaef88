# SPDX-License-Identifier: MIT
# Shared steps of the end-to-end tests. Each test runs inside its own X
# server (scripts/with-xvfb.sh), with a private copy of the program in a
# fresh folder, so its settings file is its own. Every wait is bounded.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/window-geometry.sh"

NORBEA_BIN=${1:?usage: $0 PATH-TO-norbea}
WORK=$(mktemp -d /tmp/norbea-e2e.XXXXXX)
# The scripts' own scratch files, outside the strip's folder.
SCRATCH=$(mktemp -d /tmp/norbea-e2e-scratch.XXXXXX)
cp "$NORBEA_BIN" "$WORK/norbea"
# The command start_norbea runs, from $WORK; a test may set another.
NORBEA_RUN=(./norbea)
# A per-user folder of the test's own: a settings file that goes there must
# not land in the real one.
export XDG_CONFIG_HOME="$WORK/config"
# Qt's own file dialog, which the tests drive, whatever desktop they are run
# from: no desktop named, no platform theme that would offer its own dialog.
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
NORBEA_PID=""
WID=""
# The strip's layout in client-area pixels (LAYOUT_...), which the build
# writes from the program's own layout table (layout_for_scripts.cpp).
[ -z "${NORBEA_E2E_LAYOUT:-}" ] || . "$NORBEA_E2E_LAYOUT"

fail() {
  echo "FAIL: $*" >&2
  # A picture of the screen at the failure, for whoever reads the log.
  [ -n "${NORBEA_E2E_SHOTS:-}" ] && import -window root "$NORBEA_E2E_SHOTS/$(basename "$0" .sh)-fail.png" 2>/dev/null
  exit 1
}

# Polls a command until it succeeds, for at least $1 seconds and at most one
# more (bash counts whole seconds).
wait_for() {
  local seconds=$1; shift
  local end=$((SECONDS + seconds + 1))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}

# The strip's process has ended (it may not have been waited for yet).
strip_ended() { ! kill -0 "$NORBEA_PID" 2>/dev/null; }

# Waits at most SECONDS (15 unless told: an end on a loaded machine takes
# several) until the strip's process has ended, failing with "WHAT did not
# end the strip" when it still runs then, and takes its exit status into
# STRIP_STATUS.
await_strip_end() {  # what [seconds]
  wait_for "${2:-15}" strip_ended || fail "$1 did not end the strip"
  STRIP_STATUS=0
  wait "$NORBEA_PID" 2>/dev/null || STRIP_STATUS=$?
  NORBEA_PID=""
}

# The same, and the strip must have ended with status 0.
expect_strip_end() {  # what [seconds]
  await_strip_end "$@"
  [ "$STRIP_STATUS" -eq 0 ] || fail "$1 ended the strip with status $STRIP_STATUS"
}

cleanup_e2e() {
  # A strip still running ends first (what it writes at its end goes into
  # $WORK), within 5 s or by force, before its folder and its X server go.
  if [ -n "$NORBEA_PID" ] && kill "$NORBEA_PID" 2>/dev/null; then
    wait_for 5 strip_ended || kill -9 "$NORBEA_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK" "$SCRATCH"
}
trap cleanup_e2e EXIT
# For wait_for: COUNTER (a command that prints a number) prints N or more,
# or N or fewer; it runs anew at each poll.
at_least() { [ "$("$1")" -ge "$2" ]; }
at_most() { [ "$("$1")" -le "$2" ]; }

# Starts the strip and returns once it has started (strip_started); a strip
# that reads a large memo file at its start may be given more than 20 s to
# answer (MILLISECONDS).
start_norbea() {  # [milliseconds]
  (cd "$WORK" && exec "${NORBEA_RUN[@]}") &
  NORBEA_PID=$!
  WID=$(timeout 20 xdotool search --sync --onlyvisible --name 'ノルベア（簡易版）' | head -n 1) ||
    fail "the strip window did not appear"
  strip_started "$@"
}

# The window manager has framed the strip: it has told the frame's extents.
framed() { xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
# The window manager running, if any, tells the frames' extents (openbox
# does; weston's X window manager does not).
frames_told() { xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_FRAME_EXTENTS; }

# Returns once the window manager (where one runs that tells its frames) has
# framed the strip and the strip has run the first tick of its start-up
# timer.
strip_started() {  # [milliseconds]
  ! frames_told || wait_for 20 framed || fail "the window manager did not frame the strip"
  # The start-up timer ticks 10 ms after the window shows, and once framed
  # the strip may still move or show its window again as its place and
  # stacking are settled with the window manager; nothing tells when that is
  # over (without the pause, a minimize sent at once was once not seen by
  # the strip), so a pause past it, then the strip has acted on what was due
  # by then.
  sleep 0.5
  strip_settled "$@"
}

# Ends the strip as a user does, through the window manager's close (which
# leaves a minimized window minimized), and checks that the process ends
# with status 0.
close_norbea() {
  # On a loaded machine a close that arrives while the window manager is
  # still taking the new window in can be lost; a user would close again.
  local closes
  for closes in 1 2 3; do
    wmctrl -i -c "$WID" 2>/dev/null || true
    wait_for 7 strip_ended && break
  done
  strip_ended || fail "the strip did not end after three closes"
  [ "$closes" -eq 1 ] || echo "note: the strip ended after $closes closes" >&2
  expect_strip_end "the close"
}

# The strip's peak resident memory so far (VmHWM), in kB.
peak_memory_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$NORBEA_PID/status"; }

# Returns once the strip has acted on every key and click sent to it so far
# (it answered two pings in a row), however busy the machine is; fails when
# it does not answer within 20 s (or the milliseconds given).
strip_settled() {
  local bound=${1:-20000}
  "${NORBEA_WINDOW_PING:?is the window ping program of the tests, set by CMake}" "$WID" "$bound" ||
    fail "the strip did not answer within $((bound / 1000)) s"
}

# Presses the left button at X Y (root coordinates) and moves in STEPS steps
# to X2 Y2 with the button held; the strip has acted on each step.
press_and_move() {  # x y x2 y2 steps
  local x=$1 y=$2 x2=$3 y2=$4 steps=$5 i
  xdotool mousemove "$x" "$y"; strip_settled
  xdotool mousedown 1; strip_settled
  for i in $(seq "$steps"); do
    xdotool mousemove $((x + (x2 - x) * i / steps)) $((y + (y2 - y) * i / steps))
    strip_settled
  done
}

# Client-area coordinates, in pixels, of the controls as laid out: the
# middle of each, from the layout table; a press on a column lands in its
# first line of text.
layout() { echo "${!1:?is the layout of the strip, NORBEA_E2E_LAYOUT set by CMake}"; }
column_x() { layout "LAYOUT_COLUMN_X[$1]"; }
click_at() { xdotool mousemove --window "$WID" "$1" "$2" click 1; strip_settled; }
click_column() { click_at "$(column_x "$1")" 10; }
click_note_button() { click_at "$(layout LAYOUT_NOTE_X)" "$(layout LAYOUT_NOTE_Y)"; }
click_front_button() { click_at "$(layout LAYOUT_ON_TOP_X)" "$(layout LAYOUT_ON_TOP_Y)"; }

# The CLIPBOARD (or the selection $2 names: primary) holds exactly TEXT.
selection_holds() {  # text [selection]
  printf '%s' "$1" >"$SCRATCH/selection.expected"
  timeout 5 xclip -selection "${2:-clipboard}" -o >"$SCRATCH/selection.read" 2>/dev/null &&
    cmp -s "$SCRATCH/selection.read" "$SCRATCH/selection.expected"
}

# Offers TEXT as the CLIPBOARD (or the selection $2 names), as another
# program's copy does, and returns once it reads back: xclip takes the
# selection only from the background process it leaves behind, so the strip
# could otherwise take it first and then lose it to xclip.
offer_selection() {  # text [selection]
  local _
  for _ in 1 2 3; do
    printf '%s' "$1" | xclip -selection "${2:-clipboard}" -i >/dev/null 2>&1
    wait_for 5 selection_holds "$@" && return 0
  done
  fail "xclip did not take the ${2:-clipboard} selection"
}

# Replaces a column's text with a paste: a press selects all of it. The
# clipboard holds the text before the paste is asked for.
paste_into() {
  offer_selection "$2"
  click_column "$1"
  xdotool key --clearmodifiers ctrl+v
  strip_settled
}

# What Ctrl+C copies where the keyboard focus is now, through the
# clipboard; "clipboard-cleared" when the copy took nothing. A copy that
# left the clipboard as it was is tried again (a key can be lost while the
# strip is still taking the focus in), and a read of the clipboard that
# fails too, within a bound.
copy_of_selection() {
  offer_selection clipboard-cleared
  local copies reads text=""
  for copies in 1 2 3; do
    xdotool key --clearmodifiers ctrl+c
    strip_settled
    for reads in 1 2 3; do
      text=$(timeout 5 xclip -selection clipboard -o 2>/dev/null) && break
      [ "$reads" -lt 3 ] || fail "the clipboard could not be read after a copy"
    done
    [ "$text" = clipboard-cleared ] || break
  done
  printf '%s' "$text"
}

# The text of a column: a press selects all of it.
column_text() {
  click_column "$1"
  local text
  text=$(copy_of_selection)
  [ "$text" = clipboard-cleared ] && text=""
  printf '%s' "$text"
}

# The memo file buttons and the dialogs they open.
click_load_button() { click_at "$(layout LAYOUT_LOAD_X)" "$(layout LAYOUT_LOAD_Y)"; }
click_save_button() { click_at "$(layout LAYOUT_SAVE_X)" "$(layout LAYOUT_SAVE_Y)"; }

# A visible window of the strip's process other than the strip itself.
other_window() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$NORBEA_PID" 2>/dev/null); do
    [ "$w" != "$WID" ] && { echo "$w"; return 0; }
  done
  return 1
}
window_gone() { ! xdotool search --onlyvisible --pid "$NORBEA_PID" 2>/dev/null | grep -qx "$1"; }
# Answers the file dialog that is open with a typed path.
answer_dialog() {
  local dialog
  wait_for 10 other_window >/dev/null || fail "no file dialog appeared"
  dialog=$(other_window)
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  # The dialog has taken the focus in before the keys come.
  strip_settled
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 10 "$1"
  # The name field has taken every key, and its completer has shown.
  strip_settled
  # The name field's completer may take the first Return for itself.
  local closed=0 try
  for try in 1 2 3; do
    xdotool key Return
    if wait_for 4 window_gone "$dialog"; then closed=1; break; fi
  done
  [ $closed -eq 1 ] || fail "the file dialog did not close"
  # The load or save the dialog was for runs once it has gone.
  strip_settled
}
# Waits for a warning box and closes it with Return.
dismiss_warning() {
  local warning
  wait_for 10 other_window >/dev/null || fail "no warning after $1"
  warning=$(other_window)
  xdotool windowactivate --sync "$warning" 2>/dev/null || true
  xdotool key Return
  wait_for 10 window_gone "$warning" || fail "the warning after $1 did not close"
  strip_settled
}

to_cp932() { iconv -f UTF-8 -t CP932; }

# The six lines of a settings file, as the strip writes them.
expected_ini() {  # memo-path front left top width height (pixels)
  printf 'ファイル,%s\r\n前,%s\r\n上位置, %d \r\n左位置, %d \r\n高さ, %d \r\n幅, %d \r\n' \
    "$1" "$2" $(($4 * 15)) $(($3 * 15)) $(($6 * 15)) $(($5 * 15)) | to_cp932
}

# The settings file the strip wrote is the one of that memo path, on-top
# value and outer frame: expect_settings_file WHAT memo-path front l t w h.
expect_settings_file() {
  local what=$1; shift
  [ -f "$WORK/Kestomi.ini" ] || fail "$what: no settings file"
  expected_ini "$@" >"$WORK/expected.ini"
  cmp -s "$WORK/Kestomi.ini" "$WORK/expected.ini" || {
    xxd "$WORK/Kestomi.ini" >&2; echo "expected:" >&2; xxd "$WORK/expected.ini" >&2
    fail "$what: the settings file differs from the window's frame ($3 $4 $5 $6)"
  }
}

# Moves the strip to X Y and, when given, sizes its client area to W H, by
# the window manager's own requests, as a user's drag does; returns once the
# frame has left where it stood and come to rest (the same twice, 0.2 s
# apart: the window manager tells no end of its moves), and the strip has
# heard of it.
move_strip() {  # x y [width height]
  local before frame="" now _
  before=$(outer_geometry "$WID" || true)
  xdotool windowmove "$WID" "$1" "$2"
  [ $# -lt 4 ] || xdotool windowsize "$WID" "$3" "$4"
  for _ in $(seq 50); do
    sleep 0.2
    now=$(outer_geometry "$WID") || continue
    [ "$now" != "$before" ] || continue
    [ "$now" = "$frame" ] && { strip_settled; return 0; }
    frame=$now
  done
  fail "the frame did not come to rest after a move to $*"
}

# The strip's outer size (frame and title bar included) is W x H pixels.
outer_size_is() {
  local x y w h
  read -r x y w h < <(outer_geometry "$WID") || return 1
  [ "$w" -eq "$1" ] && [ "$h" -eq "$2" ]
}

# Sends SIGNAL to the strip and waits until the process has ended, whatever
# its status.
end_strip_by() {  # SIGNAL
  kill -"$1" "$NORBEA_PID"
  await_strip_end "SIG$1"
}

# A strip started while another runs: its own window, found by its process.
start_another_norbea() {
  (cd "$WORK" && exec "${NORBEA_RUN[@]}") &
  NORBEA_PID=$!
  WID=$(timeout 20 xdotool search --sync --onlyvisible --all --pid "$NORBEA_PID" --name 'ノルベア（簡易版）' |
    head -n 1) || fail "the second strip's window did not appear"
  strip_started "$@"
}

# Answers the question box that is open with KEYS (Return takes its
# default button).
answer_question() {  # what keys...
  local what=$1 box; shift
  wait_for 10 other_window >/dev/null || fail "no question after $what"
  box=$(other_window)
  xdotool windowactivate --sync "$box" 2>/dev/null || true
  xdotool key "$@"
  wait_for 10 window_gone "$box" || fail "the question after $what did not close"
  strip_settled
}
