#!/usr/bin/env bash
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

clipboard_length_is() { [ "$(xclip -selection clipboard -o 2>/dev/null | wc -c)" -eq "$1" ]; }

start_norbea
# Through the clipboard: the press that selects the text waits for the reload.
printf 'clipboard-cleared' | xclip -selection clipboard -i >/dev/null 2>&1
click_column 0
xdotool key --clearmodifiers ctrl+c
wait_for 60 clipboard_length_is "$length" ||
  fail "column 0 does not hold the $length characters of the memo file's first line"

# 13725 x 720 twips outer: 915 x 48 pixels. On a loaded machine the window
# manager can frame the strip late; the close waits until it has.
wait_for 20 outer_size_is 915 48 || fail "outer size $(outer_geometry "$WID"), not 915 x 48"
rm -f "$ini"
close_norbea
[ -f "$ini" ] || fail "no settings file after the close"
cmp -s "$ini" "$WORK/before.ini" || {
  xxd "$ini" | head >&2
  fail "the settings file written at the close differs from the one read at the start"
}
echo "PASS long_line_memo"
