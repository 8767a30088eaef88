#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The memo file through the strip's real file dialogs: a save writes the
# expected bytes, a load brings the file back and shows page I, and a save
# that cannot reach its file shows the warning and keeps the strip running.
. "$(dirname "$0")/lib.sh"

start_norbea
paste_into 0 $'abc\ndef'
paste_into 9 '日本'

memo="$WORK/saved memo"   # no extension: used as typed
click_save_button
answer_dialog "$memo"
[ -f "$memo" ] || fail "the save did not create $memo"
{
  printf 'abc\\h\\fdef\r\n'
  for _ in 1 2 3 4 5 6 7 8; do printf '\r\n'; done
  printf '日本\r\n' | iconv -f UTF-8 -t CP932
  for _ in $(seq 40); do printf '\r\n'; done
} >"$WORK/expected"
cmp -s "$memo" "$WORK/expected" || { xxd "$memo" | head >&2; fail "saved bytes differ"; }

# Change the view, then load the saved file: page I comes back, and with it
# the edit not saved, kept for that file, one undo above the file's text.
paste_into 0 'typed, not saved'
click_note_button
click_load_button
answer_dialog "$memo"
[ "$(column_text 0)" = 'typed, not saved' ] || fail "load did not bring back the edit kept in column 0"
click_column 0
xdotool key --clearmodifiers ctrl+z
strip_settled
[ "$(column_text 0)" = $'abc\ndef' ] || fail "load did not bring back column 0"
[ "$(column_text 9)" = '日本' ] || fail "load did not bring back column 9"

# A save that cannot reach its file (its folder is missing): the warning,
# the strip goes on.
click_save_button
answer_dialog "$WORK/no such folder/memo.txt"
dismiss_warning "a failed save"
[ "$(column_text 0)" = $'abc\ndef' ] || fail "the strip lost its text after a failed save"

close_norbea
echo "PASS memo_dialogs"
