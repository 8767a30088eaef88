#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The strip keyboard-first: Enter and the keypad's Enter on each button do
# what its click does; Shift+F10 opens a column's menu; Ctrl+Y redoes after
# Ctrl+Z; Ctrl+O, Ctrl+S and Ctrl+Page Down open the dialogs and turn the
# page from a column and from a button, and leave the column's text alone.
. "$(dirname "$0")/lib.sh"

window_count() { xdotool search --onlyvisible --pid "$NORBEA_PID" 2>/dev/null | wc -l; }
above() { xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
not_above() { ! above; }
expect_column() {
  local got
  got=$(column_text "$1")
  [ "$got" = "$2" ] || fail "$3: column $1 holds '$got', expected '$2'"
}
# The focus on a button by the keyboard: from column 9 the tab order runs
# on to the on-top, save, load and note buttons.
focus_button() {
  local tabs
  case $1 in front) tabs=1 ;; save) tabs=2 ;; load) tabs=3 ;; note) tabs=4 ;; esac
  click_column 9
  for _ in $(seq "$tabs"); do xdotool key --clearmodifiers Tab; done
  strip_settled
}
press() { xdotool key --clearmodifiers "$1"; strip_settled; }
# The dialog a key opened, cancelled; its title tells which one it was.
cancel_dialog() {  # what expected-title
  wait_for 10 other_window >/dev/null || fail "$1: no file dialog appeared"
  local dialog title
  dialog=$(other_window)
  title=$(xdotool getwindowname "$dialog")
  [ "$title" = "$2" ] || fail "$1: the dialog is titled '$title', expected '$2'"
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  xdotool key Escape
  wait_for 10 window_gone "$dialog" || fail "$1: the dialog did not close"
  strip_settled
}
export LANG=C.UTF-8

# A memo file whose pages differ: column 0 of page n holds "page n".
memo="$WORK/pages.txt"
for page in 1 2 3 4 5; do
  printf 'page %d\r\n' "$page"
  for _ in $(seq 9); do printf '\r\n'; done
done >"$memo"

start_norbea
wait_for 5 above || fail "the strip did not start on top"

# Enter and keypad Enter on each button.
for key in Return KP_Enter; do
  focus_button front
  press "$key"
  wait_for 5 not_above || fail "$key on the on-top button left the strip on top"
  focus_button front
  press "$key"
  wait_for 5 above || fail "$key on the on-top button did not bring the strip back on top"

  focus_button load
  press "$key"
  answer_dialog "$memo"
  expect_column 0 "page 1" "$key on the load button"

  focus_button note
  press "$key"
  expect_column 0 "page 2" "$key on the note button"
  focus_button note
  for _ in 1 2 3 4; do press "$key"; done
  expect_column 0 "page 1" "$key on the note button, four times more"

  saved="$WORK/saved-$key.txt"
  focus_button save
  press "$key"
  answer_dialog "$saved"
  # The dialog goes before the save writes the file.
  wait_for 5 cmp -s "$saved" "$memo" || fail "$key on the save button did not write the pages"
done

# Shift+F10 opens the column's menu, as a right-button press does; its
# Undo takes back a keystroke.
paste_into 2 "snippet"
click_column 2
xdotool type --delay 20 "x"
strip_settled
press shift+F10
wait_for 5 at_least window_count 2 || fail "Shift+F10 opened no menu"
press u
wait_for 5 at_most window_count 1 || fail "the menu Shift+F10 opened did not close"
expect_column 2 "snippet" "Undo in the menu Shift+F10 opened"

# Ctrl+Y redoes after Ctrl+Z.
click_column 2
xdotool type --delay 20 "y"
strip_settled
press ctrl+z
expect_column 2 "snippet" "Ctrl+Z"
press ctrl+y  # the column still has the focus; a press and a copy edit nothing
expect_column 2 "y" "Ctrl+Y after Ctrl+Z"

# The window's keys from a column and from a button.
paste_into 2 "typed"
for from in column button; do
  focus() { if [ "$from" = column ]; then click_column 2; else focus_button note; fi; }
  focus
  press ctrl+o
  cancel_dialog "Ctrl+O from a $from" "Open"
  expect_column 2 "typed" "Ctrl+O from a $from"

  saved="$WORK/saved-from-$from.txt"
  focus
  press ctrl+s
  answer_dialog "$saved"
  [ "$(sed -n 3p "$saved" | tr -d '\r')" = typed ] || fail "Ctrl+S from a $from did not save column 2"
  expect_column 2 "typed" "Ctrl+S from a $from"

  focus
  press ctrl+Next
  expect_column 0 "page 2" "Ctrl+Page Down from a $from"
  expect_column 2 "" "Ctrl+Page Down from a $from"
  focus
  for _ in 1 2 3 4; do press ctrl+Next; done
  expect_column 0 "page 1" "Ctrl+Page Down from a $from, four times more"
  expect_column 2 "typed" "Ctrl+Page Down from a $from, back on page 1"
done

close_norbea
echo "PASS keys"
