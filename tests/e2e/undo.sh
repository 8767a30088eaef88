#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Undo and redo in a column: a press selects the whole snippet, a stray
# keystroke replaces it, and Ctrl+Z (or Undo in the column's menu) brings it
# back; Ctrl+Shift+Z (or Redo) the keystroke again. Each note's column keeps
# its own history across switches and saves; a load begins new ones.
. "$(dirname "$0")/lib.sh"

expect_column() {
  local got
  got=$(column_text "$1")
  [ "$got" = "$2" ] || fail "$3: column $1 holds '$got', expected '$2'"
}
window_count() { xdotool search --onlyvisible --pid "$NORBEA_PID" 2>/dev/null | wc -l; }
# Opens the column's own menu with a right-button press and picks an entry
# by its underlined letter.
menu_pick() {
  xdotool mousemove --window "$WID" "$(column_x "$1")" 10 click 3
  wait_for 5 at_least window_count 2 || fail "no menu appeared on column $1"
  # The menu has taken the keyboard before its letter comes.
  strip_settled
  xdotool key "$2"
  wait_for 5 at_most window_count 1 || fail "the menu of column $1 did not close"
  strip_settled
}

start_norbea
paste_into 2 "snippet one"

# Enter, as after dropping a command into a terminal while the strip keeps the focus.
click_column 2
xdotool key --clearmodifiers Return
strip_settled
xdotool key --clearmodifiers ctrl+z
strip_settled
expect_column 2 "snippet one" "Ctrl+Z after Enter"

click_column 2
xdotool type --delay 20 "x"
strip_settled
xdotool key --clearmodifiers ctrl+z
strip_settled
expect_column 2 "snippet one" "Ctrl+Z after a letter"
xdotool key --clearmodifiers ctrl+shift+z
strip_settled
expect_column 2 "x" "Ctrl+Shift+Z"

menu_pick 2 u
expect_column 2 "snippet one" "Undo in the menu"
menu_pick 2 r
expect_column 2 "x" "Redo in the menu"

# Note II: its column 2 has a history of its own, empty: Ctrl+Z there
# brings nothing of note I.
click_note_button
click_column 2
xdotool key --clearmodifiers ctrl+z
strip_settled
expect_column 2 "" "Ctrl+Z on note II"
# Back on note I, Ctrl+Z undoes the last edit made there.
for _ in 1 2 3 4; do click_note_button; done
click_column 2
xdotool key --clearmodifiers ctrl+z
strip_settled
expect_column 2 "snippet one" "Ctrl+Z on note I after the switches"
xdotool key --clearmodifiers ctrl+shift+z
strip_settled
expect_column 2 "x" "Ctrl+Shift+Z on note I after the switches"

# A switch, a save and a switch back: the history is still there.
click_note_button
click_save_button
answer_dialog "$WORK/memo.txt"
for _ in 1 2 3 4; do click_note_button; done
click_column 2
xdotool key --clearmodifiers ctrl+z
strip_settled
expect_column 2 "snippet one" "Ctrl+Z on note I after a switch, a save and a switch"

# A load puts the file's texts in with new histories.
click_load_button
answer_dialog "$WORK/memo.txt"
click_column 2
xdotool key --clearmodifiers ctrl+z
strip_settled
expect_column 2 "x" "Ctrl+Z after a load"

close_norbea
echo "PASS undo"
