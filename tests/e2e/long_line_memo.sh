#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A memo file whose first snippet is one line of 1 MB without a break point
# (a hash, a key, an encoded blob), reloaded at start-up: the strip shows it,
# answers the window manager's close, and writes its settings file.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
memo="$WORK/memo.txt"

length=1048576
{
  head -c $((length / 2)) /dev/urandom | od -An -v -tx1 | tr -d ' \n'
  printf '\r\n'
  for _ in $(seq 49); do printf '\r\n'; done
} >"$memo"
printf 'ファイル,%s\r\n前,-1 \r\n上位置, 1500 \r\n左位置, 1500 \r\n高さ, 720 \r\n幅, 13725 \r\n' "$memo" |
  iconv -f UTF-8 -t CP932 >"$ini"
cp "$ini" "$WORK/before.ini"

clipboard_length_is() { [ "$(timeout 5 xclip -selection clipboard -o 2>/dev/null | wc -c)" -eq "$1" ]; }
# The copy has taken the whole line; a copy that left the clipboard as it was
# is made again.
copied_whole_line() {
  clipboard_length_is "$length" && return 0
  ! selection_holds clipboard-cleared || xdotool key --clearmodifiers ctrl+c
  return 1
}

start_norbea
# Through the clipboard: the press that selects the text waits for the reload.
offer_selection clipboard-cleared
click_column 0
xdotool key --clearmodifiers ctrl+c
wait_for 60 copied_whole_line ||
  fail "column 0 does not hold the $length characters of the memo file's first line"

rm -f "$ini"
close_norbea
# The six lines, the memo file named as it was. (The window's place and size
# are the resize tests' business: on a loaded machine the window manager can
# still be answering the strip's size when the close comes.)
[ -f "$ini" ] || fail "no settings file after the close"
[ "$(tr -cd '\n' <"$ini" | wc -c)" -eq 6 ] || fail "the settings file does not hold six lines"
[ "$(head -n 1 "$ini")" = "$(head -n 1 "$WORK/before.ini")" ] ||
  fail "the settings file names another memo file: $(head -n 1 "$ini" | iconv -f CP932 -t UTF-8)"
[ "$(sed -n 2p "$ini")" = "$(sed -n 2p "$WORK/before.ini")" ] || fail "the on-top switch changed"
echo "PASS long_line_memo"
