#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Work typed and never saved comes back at the next start, whatever ended the
# strip: a close, SIGTERM, kill -9 once the work has been kept, and the X
# server going away. Texts on three pages, with characters code page 932
# has no bytes for, come back exactly; the memo file is never written. A save
# removes the recovery file, and a start with nothing unsaved writes none.
. "$(dirname "$0")/lib.sh"
memo="$WORK/memo.txt"
ini="$WORK/Kestomi.ini"
recovery="$WORK/Kestomi.ini.recovery"

printf 'remembered\r\nsecond slot\r\n' | to_cp932 >"$memo"
printf 'ファイル,%s\r\n前,-1 \r\n' "$memo" | to_cp932 >"$ini"
cp "$memo" "$WORK/memo.before"
memo_unchanged() {
  cmp -s "$memo" "$WORK/memo.before" || fail "$1: the memo file was written"
}

# A start with nothing typed: no recovery file, and the folder's files as
# before (only the settings file is written at the close).
ls -A "$WORK" >"$WORK/files.before"
start_norbea
[ "$(column_text 0)" = remembered ] || fail "the memo file was not reloaded"
# What did not happen has no event: the wait is longer than the 2 s after an
# edit at which the strip keeps the work.
sleep 2.5
[ ! -e "$recovery" ] || fail "a start with nothing typed wrote a recovery file"
close_norbea
[ ! -e "$recovery" ] || fail "a close with nothing typed wrote a recovery file"
ls -A "$WORK" | diff - "$WORK/files.before" >&2 || fail "a start with nothing typed made files"
memo_unchanged "nothing typed"

# The texts of one round: column 0 of note I (an emoji and a line break),
# column 3 of note II (no code page 932 bytes for these), column 9 of note III
# (typed key by key).
text_i() { printf 'snippet %s 😀\nsecond line ☃' "$1"; }
text_ii() { printf 'Grüße %s — ÿ ŉ \\ 𝄞' "$1"; }
text_iii() { printf 'typed %s' "$1"; }

type_work() {
  paste_into 0 "$(text_i "$1")"
  click_note_button
  paste_into 3 "$(text_ii "$1")"
  click_note_button
  click_column 9
  xdotool type --delay 20 "$(text_iii "$1")"
  strip_settled
}
# The strip keeps the work a moment after the last key; until then a kill
# -9 or a lost display takes the keys typed since the last keeping.
work_kept() {
  wait_for 20 grep -qF "$(text_iii "$1")" "$recovery" ||
    fail "$1: the work typed was not kept within 20 s"
}

expect_work() {
  local got
  got=$(column_text 0)
  [ "$got" = "$(text_i "$1")" ] || fail "$1: note I column 0 came back as '$got'"
  click_note_button
  got=$(column_text 3)
  [ "$got" = "$(text_ii "$1")" ] || fail "$1: note II column 3 came back as '$got'"
  click_note_button
  got=$(column_text 9)
  [ "$got" = "$(text_iii "$1")" ] || fail "$1: note III column 9 came back as '$got'"
  click_note_button
  click_note_button
  click_note_button  # note I again
  got=$(column_text 1)
  [ "$got" = "second slot" ] || fail "$1: a slot nobody typed into came back as '$got'"
  memo_unchanged "$1"
}

# Ends the strip and waits for the process, whatever its status.
wait_end() { await_strip_end "$1"; }

start_norbea
type_work close
close_norbea  # at once: the close itself keeps the work
[ -f "$recovery" ] || fail "the close kept no recovery file"
memo_unchanged "the close"

start_norbea
expect_work close
type_work sigterm
kill -TERM "$NORBEA_PID"
wait_end SIGTERM

start_norbea
expect_work sigterm
type_work kill9
work_kept kill9
kill -KILL "$NORBEA_PID"
wait_end "kill -9"

start_norbea
expect_work kill9
close_norbea

# The strip on an X server of its own, which then goes away.
fifo=$(mktemp -u "$WORK/xfd.XXXXXX")
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb2=$!
read -r -t 20 number <"$fifo" || fail "the second X server did not start"
main_display=$DISPLAY
export DISPLAY=":$number"
openbox --sm-disable >/dev/null 2>&1 &
wm2=$!
wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "openbox did not start on the second X server"
start_norbea
expect_work kill9
type_work xserver
work_kept xserver
kill -KILL "$xvfb2"
wait_end "the X server's end"
kill "$wm2" 2>/dev/null || true
wait "$wm2" 2>/dev/null || true
export DISPLAY=$main_display

start_norbea
expect_work xserver

# A save: the memo file has no bytes for the emoji and the other characters
# of notes I and II, so the save asks first; saved all the same, the memo file
# holds what code page 932 makes of them, and the recovery file goes on
# keeping them as typed, the next start showing them again. Note III's text
# is saved exactly and no longer kept.
click_save_button
answer_dialog "$memo"
answer_question "the save" Tab space
sed -n 1p "$memo" | iconv -f CP932 -t UTF-8 | grep -qxF $'snippet xserver ?\\h\\fsecond line ?\r' ||
  fail "the save wrote slot 0 as '$(sed -n 1p "$memo" | iconv -f CP932 -t UTF-8)'"
sed -n 30p "$memo" | grep -qxF $'typed xserver\r' || fail "the save did not write note III column 9"
wait_for 10 grep -qF "*$(text_i xserver | sed -n 1p)" "$recovery" ||
  fail "the characters the save could not write are no longer kept"
grep -qF "typed xserver" "$recovery" && fail "a slot saved exactly is still kept"
close_norbea
cp "$memo" "$WORK/memo.before"
start_norbea
expect_work xserver
close_norbea

echo "PASS unsaved_work"
