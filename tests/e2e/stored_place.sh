#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A stored place is where the strip's frame lands, title bar included, also
# the top-left corner, a top or a left of 0, and a place another window
# already holds; the close writes back exactly what was read. With and
# without a stored size (the layout's size then). A strip moved into the
# corner comes back there at the next start.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"

# Another window in the top-left corner, where a window manager would not
# put a new one of its own accord.
xmessage -geometry +0+0 "the corner is taken" >/dev/null 2>&1 &
corner_pid=$!
trap 'kill "$corner_pid" 2>/dev/null; cleanup_e2e' EXIT
wait_for 10 xdotool search --onlyvisible --name '^xmessage$' >/dev/null || fail "xmessage did not appear"

settings() {  # top left [height width], in twips
  printf 'ファイル,\r\n前,-1 \r\n上位置, %s \r\n左位置, %s \r\n' "$1" "$2"
  [ $# -eq 4 ] && printf '高さ, %s \r\n幅, %s \r\n' "$3" "$4"
  return 0
}
line_of() { iconv -f CP932 -t UTF-8 "$ini" | tr -d '\r' | grep "^$1,"; }

# top left (twips); the frame's place in pixels: the nearest pixel.
while read -r top left; do
  x=$(((left + 7) / 15)) y=$(((top + 7) / 15))
  for size in "" "1500 9000"; do
    what="top $top left $left${size:+ size $size}"
    # shellcheck disable=SC2086
    settings "$top" "$left" $size | to_cp932 >"$ini"
    cp "$ini" "$WORK/before.ini"
    start_norbea
    at_place() { read -r l t _ _ < <(outer_geometry "$WID") && [ "$l $t" = "$x $y" ]; }
    wait_for 10 at_place || fail "$what: the frame stands at $(outer_geometry "$WID"), not at $x $y"
    if [ -n "$size" ]; then
      outer_size_is 600 100 || fail "$what: the outer size is $(outer_geometry "$WID"), not 600 x 100"
    fi
    close_norbea
    if [ -n "$size" ]; then
      cmp -s "$ini" "$WORK/before.ini" || {
        xxd "$ini" >&2
        fail "$what: the close wrote another file than the one read"
      }
    else
      [ "$(line_of 上位置)" = "上位置, $top " ] || fail "$what: the close wrote $(line_of 上位置)"
      [ "$(line_of 左位置)" = "左位置, $left " ] || fail "$what: the close wrote $(line_of 左位置)"
    fi
  done
done <<'TABLE'
0 0
0 3000
7 3000
1500 0
15 15
TABLE

# Moved into the corner by the user (the frame's top-left at 0, 0), closed,
# started again: back in the corner.
settings 1500 3000 1500 9000 | to_cp932 >"$ini"
start_norbea
wmctrl -i -r "$WID" -e 1,0,0,-1,-1
in_corner() { read -r l t _ _ < <(outer_geometry "$WID") && [ "$l $t" = "0 0" ]; }
wait_for 10 in_corner || fail "the strip was not moved into the corner: $(outer_geometry "$WID")"
close_norbea
[ "$(line_of 上位置)" = "上位置, 0 " ] && [ "$(line_of 左位置)" = "左位置, 0 " ] ||
  fail "the close after the move wrote $(line_of 上位置) $(line_of 左位置)"
start_norbea
wait_for 10 in_corner || fail "the next start put the strip at $(outer_geometry "$WID"), not in the corner"
close_norbea
echo "PASS stored_place"
