#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Ctrl+F opens the find line below the strip with the keyboard in it; a word
# held by column 7 of page IV, typed in another case and width than the
# snippet holds it, and Enter: page IV is shown as the note button shows it
# (the columns typed into stored first), column 7 has the word selected, and
# Esc gives the keyboard back to column 7 with the word still selected. The
# memo file and the snippets stay as they were.
. "$(dirname "$0")/lib.sh"

press() { xdotool key --clearmodifiers "$1"; strip_settled; }
active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')"; }
active_is() { [ "$(active_window)" = "$1" ]; }
expect_column() {
  local got
  got=$(column_text "$1")
  [ "$got" = "$2" ] || fail "$3: column $1 holds '$got', expected '$2'"
}
note_button_picture() {
  xdotool mousemove --window "$WID" "$(column_x 5)" 200
  strip_settled
  import -window "$WID" -crop 30x22+72+0 +repage "$WORK/$1.png"
}
same_picture() { [ "$(compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)" = 0 ]; }

# Column 0 of page n holds "page n"; column 7 of page IV holds the word in
# full-width letters.
word=$(printf 'the ａｄｄｒｅｓｓ here')
memo="$WORK/pages.txt"
for page in 1 2 3 4 5; do
  printf 'page %d\r\n' "$page"
  for column in 1 2 3 4 5 6 7 8 9; do
    if [ "$page" = 4 ] && [ "$column" = 7 ]; then printf '%s\r\n' "$word"; else printf '\r\n'; fi
  done
done | to_cp932 >"$memo"
cp "$memo" "$WORK/pages-before.txt"

start_norbea
note_button_picture page1
click_load_button
answer_dialog "$memo"
expect_column 0 "page 1" "the memo file loaded"
click_column 2
xdotool type --delay 20 "typed on page 1"
strip_settled

press ctrl+f
wait_for 10 other_window >/dev/null || fail "Ctrl+F opened no find line"
line=$(other_window)
wait_for 10 active_is "$line" || fail "the find line does not have the keyboard (window $(active_window) is active)"
read -r _ sy _ sh < <(outer_geometry "$WID")
read -r _ ly _ _ < <(client_geometry "$line")
[ "$ly" -ge $((sy + sh)) ] || fail "the find line stands at y $ly, not below the strip (ending at $((sy + sh)))"

xdotool type --delay 20 "ADDRESS"
press Return
active_is "$line" || fail "after Enter the keyboard left the find line"
note_button_picture found
same_picture found page1 && fail "the note button still shows page I after the find"

press Escape
wait_for 10 window_gone "$line" || fail "Esc did not close the find line"
wait_for 10 active_is "$WID" || fail "after Esc the strip is not active (window $(active_window) is)"
copied=$(copy_of_selection)
[ "$copied" = "ａｄｄｒｅｓｓ" ] || fail "after Esc the focus copies '$copied', not the word found"

expect_column 0 "page 4" "the find on page IV"
expect_column 7 "$word" "the find on page IV"
for _ in 1 2 3 4 5; do press ctrl+Next; done
note_button_picture page4-again
same_picture found page4-again || fail "the note button showed another picture for page IV after the find"
for _ in 1 2 3; do press ctrl+Prior; done
expect_column 2 "typed on page 1" "page I after the find"
cmp -s "$memo" "$WORK/pages-before.txt" || fail "the find changed the memo file"

close_norbea
echo "PASS find_snippet"
