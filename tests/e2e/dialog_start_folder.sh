#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where the real file dialogs open: in the home folder while no memo file is
# known, then in the folder of the memo file last loaded or saved, after a
# restart in that of the file the settings name, and in the home folder
# again once that folder is gone. Each dialog is answered with a bare name,
# which the dialog takes from the folder it shows; the program runs from
# another folder, so a dialog that opened in the current folder fails.
. "$(dirname "$0")/lib.sh"

export HOME="$WORK/home"
memos="$WORK/memos"
mkdir -p "$HOME" "$memos"
ini="$WORK/Kestomi.ini"

# A memo file whose column 0 on note I holds $2.
memo_file() {
  { printf '%s\r\n' "$2"; for _ in $(seq 49); do printf '\r\n'; done; } >"$1"
}
memo_file "$HOME/at-home.txt" "at home"
memo_file "$memos/first.txt" "first memo"
memo_file "$memos/second.txt" "second memo"

settings_memo() { iconv -f CP932 -t UTF-8 "$ini" | sed -n '1s/^ファイル,//p' | tr -d '\r'; }

# First run, no settings file: the load dialog opens at home.
start_norbea
click_load_button
answer_dialog "at-home.txt"
[ "$(column_text 0)" = "at home" ] || fail "the first load dialog did not open in the home folder"
# A load with a full path to another folder: both dialogs open there next.
click_load_button
answer_dialog "$memos/first.txt"
[ "$(column_text 0)" = "first memo" ] || fail "the load of $memos/first.txt did not show it"
click_save_button
answer_dialog "saved-after-load.txt"
[ -f "$memos/saved-after-load.txt" ] || fail "the save dialog after a load did not open in $memos"
click_load_button
answer_dialog "second.txt"
[ "$(column_text 0)" = "second memo" ] || fail "the load dialog after a load did not open in $memos"
close_norbea
[ "$(settings_memo)" = "$memos/second.txt" ] || fail "the settings name '$(settings_memo)'"

# Restarted: the settings name $memos/second.txt; both dialogs open in $memos.
start_norbea
click_save_button
answer_dialog "saved-after-restart.txt"
[ -f "$memos/saved-after-restart.txt" ] || fail "the save dialog after a restart did not open in $memos"
close_norbea
start_norbea
click_load_button
answer_dialog "first.txt"
[ "$(column_text 0)" = "first memo" ] || fail "the load dialog after a restart did not open in $memos"
close_norbea

# The folder is gone (a drive removed): the dialogs open at home again.
rm -rf "$memos"
start_norbea
click_save_button
answer_dialog "saved-at-home.txt"
[ -f "$HOME/saved-at-home.txt" ] || fail "the save dialog without the memo folder did not open at home"
close_norbea
for f in "$WORK"/*.txt; do [ -e "$f" ] && fail "a dialog opened in the current folder: $f"; done
echo "PASS dialog_start_folder"
