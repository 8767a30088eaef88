#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ctrl+Page Up turns the pages back, from page I to page V, storing the
# columns as the note button does: a text typed on each page is there when
# the page comes round again. The note button shows the page turned to, the
# same picture as Ctrl+Page Down gives for that page.
. "$(dirname "$0")/lib.sh"

press() { xdotool key --clearmodifiers "$1"; strip_settled; }
expect_column() {
  local got
  got=$(column_text "$1")
  [ "$got" = "$2" ] || fail "$3: column $1 holds '$got', expected '$2'"
}
# The note button's face as the screen shows it, the pointer away from it.
note_button_picture() {
  xdotool mousemove --window "$WID" "$(column_x 5)" 200
  strip_settled
  import -window "$WID" -crop 30x22+72+0 +repage "$WORK/$1.png"
}
same_picture() { [ "$(compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)" = 0 ]; }

start_norbea
note_button_picture page1

# Page I, then back to V, IV, III and II: a text typed on each page.
pages=(1 5 4 3 2)
for i in 0 1 2 3 4; do
  page=${pages[$i]}
  expect_column 0 "" "page $page before anything was typed there"
  click_column 0
  xdotool type --delay 20 "typed on page $page"
  click_column 7
  xdotool type --delay 20 "seven $page"
  strip_settled
  press ctrl+Prior
  if [ "$i" -eq 0 ]; then
    note_button_picture by-page-up
    same_picture by-page-up page1 && fail "Ctrl+Page Up from page I left the note button's picture of page I"
    expect_column 0 "" "Ctrl+Page Up from page I"
  fi
done

# Round again, backwards: each page holds what was typed there.
for page in 1 5 4 3 2; do
  expect_column 0 "typed on page $page" "Ctrl+Page Up round to page $page"
  expect_column 7 "seven $page" "Ctrl+Page Up round to page $page"
  press ctrl+Prior
done

# Page V by four Ctrl+Page Down shows the picture Ctrl+Page Up gave it.
click_column 0
for _ in 1 2 3 4; do press ctrl+Next; done
expect_column 0 "typed on page 5" "four Ctrl+Page Down from page I"
note_button_picture by-page-down
same_picture by-page-up by-page-down || fail "the note button shows another picture for page V after Ctrl+Page Up"

close_norbea
echo "PASS page_back_key"
