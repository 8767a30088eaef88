#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A settings file whose width is empty, no number, 0 or 7 twips (a file cut
# short, a hand edit) still gives a window one can see and close: it comes up
# with the size it has when there is no settings file, at the stored place, a
# close ends it with status 0, and the file it writes holds that size. So does
# an empty height.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"

# The width and height of a start without a settings file.
start_norbea
read -r _ _ created_w created_h < <(outer_geometry "$WID")
close_norbea

settings() {  # width-text height-text
  printf 'ファイル,\r\n前,-1 \r\n上位置, 1500 \r\n左位置, 3000 \r\n高さ,%s\r\n幅,%s\r\n' "$2" "$1" | to_cp932
}

check_start() {  # what, width text, height text
  settings "$2" "$3" >"$ini"
  start_norbea
  xwininfo -id "$WID" | grep -q 'Map State: IsViewable' || fail "$1: the window is not mapped"
  local l t w h
  read -r l t w h < <(outer_geometry "$WID")
  [ "$w $h" = "$created_w $created_h" ] ||
    fail "$1: the window is ${w}x${h}, not ${created_w}x${created_h} as without a settings file"
  [ "$l $t" = "200 100" ] || fail "$1: the window stands at $l $t, not at the stored 200 100"
  close_norbea
  iconv -f CP932 -t UTF-8 "$ini" | tr -d '\r' | grep -qx "幅, $((created_w * 15)) " ||
    fail "$1: the written file does not hold the width $((created_w * 15)): $(iconv -f CP932 -t UTF-8 "$ini")"
}

check_start "an empty width" "" " 720 "
check_start "a width without a number" "abc" " 720 "
check_start "a width of 0" " 0 " " 720 "
check_start "a width of 7 twips" " 7 " " 720 "
check_start "an empty height" " $((created_w * 15)) " ""

echo "PASS unusable_stored_size"
