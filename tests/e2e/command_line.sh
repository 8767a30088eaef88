#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line: --help and --version print and end with status 0, a
# wrong option or argument says so on standard error and ends with status 2,
# all before anything needs a display, so without one too, where a start
# without options still says that no display could be opened. With a display
# (under scripts/with-xvfb.sh) Qt's own options reach Qt: -platform and
# -display start the strip, -name sets the X11 instance name, -style picks
# the widget style.
# Usage: command_line.sh PATH-TO-norbea VERSION
# shellcheck source=lib.sh disable=SC2034  # NORBEA_RUN is read by lib.sh
. "$(dirname "$0")/lib.sh"
version=${2:?usage: $0 PATH-TO-norbea VERSION}
ini="$WORK/Kestomi.ini"

# Runs the strip with a command line it answers at once.
answers() {  # what, expected status, arguments...
  local what=$1 expected=$2; shift 2
  local status=0
  (cd "$WORK" && timeout 20 "${prefix[@]}" ./norbea "$@" >"$WORK/out" 2>"$WORK/err") || status=$?
  [ "$status" -eq "$expected" ] || fail "$what: status $status, not $expected ($(cat "$WORK/err"))"
  if [ -e "$ini" ] || [ -e "$XDG_CONFIG_HOME/norbea/Kestomi.ini" ]; then
    fail "$what: a settings file was written"
  fi
}
help_and_version() {  # where
  answers "--help $1" 0 --help
  [ "$(head -n 1 "$WORK/out")" = "Usage: norbea [options]" ] || fail "--help $1 prints: $(cat "$WORK/out")"
  grep -q -- '^  -h, --help ' "$WORK/out" || fail "--help $1 does not list --help"
  grep -q -- '^  -v, --version ' "$WORK/out" || fail "--help $1 does not list --version"
  [ ! -s "$WORK/err" ] || fail "--help $1 wrote to standard error: $(cat "$WORK/err")"
  for option in --version -v; do
    answers "$option $1" 0 "$option"
    [ "$(cat "$WORK/out")" = "norbea $version" ] || fail "$option $1 prints: $(cat "$WORK/out")"
    [ ! -s "$WORK/err" ] || fail "$option $1 wrote to standard error: $(cat "$WORK/err")"
  done
  answers "--version beside Qt's options $1" 0 -platform xcb -display :987 -v
  [ "$(cat "$WORK/out")" = "norbea $version" ] || fail "-v beside Qt's options $1 prints: $(cat "$WORK/out")"
  answers "an unknown option $1" 2 --frobnicate
  [ ! -s "$WORK/out" ] || fail "an unknown option $1 wrote to standard output: $(cat "$WORK/out")"
  [ "$(head -n 1 "$WORK/err")" = "norbea: Unknown option 'frobnicate'." ] ||
    fail "an unknown option $1 says: $(cat "$WORK/err")"
  grep -q -- "norbea --help" "$WORK/err" || fail "the usage error $1 does not point to --help"
  answers "a file name $1" 2 memo.txt
  grep -q "Unexpected argument 'memo.txt'" "$WORK/err" || fail "a file name $1 says: $(cat "$WORK/err")"
}

prefix=(env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY)
help_and_version "without a display"
# Without an option the display is needed, and there is none.
answers "no option, no display" 1
grep -q '^norbea: no display could be opened' "$WORK/err" || fail "without a display: $(cat "$WORK/err")"

if [ -z "${DISPLAY:-}" ]; then
  echo "PASS command_line (without a display)"
  exit 0
fi
prefix=(env)
help_and_version "with a display"

# Qt's own options, with the strip's standard error kept.
qt_messages="$WORK/qt-messages"
# shellcheck disable=SC2016  # the inner shell expands them
run_with() { NORBEA_RUN=(sh -c 'exec "$@" 2>"$0"' "$qt_messages" "$@"); }

run_with env -u DISPLAY -u QT_QPA_PLATFORM ./norbea -platform xcb -display "$DISPLAY" \
  -name norbea-e2e -style Fusion
start_norbea
wm_class=$(xprop -id "$WID" WM_CLASS)
[[ "$wm_class" == *'"norbea-e2e", '* ]] || fail "-name did not reach Qt: $wm_class"
close_norbea
[ -s "$ini" ] || fail "the strip started with Qt's options wrote no settings file"
! grep -q 'invalid style' "$qt_messages" || fail "-style Fusion: $(cat "$qt_messages")"

rm -f "$ini"
run_with ./norbea -style=NoSuchStyle -session norbea-e2e-session
start_norbea
close_norbea
grep -q "invalid style override 'NoSuchStyle'" "$qt_messages" ||
  fail "-style=NoSuchStyle did not reach Qt: $(cat "$qt_messages")"
echo "PASS command_line"
