#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drags that stay in the strip. A shaky click (the press moves past the drag
# threshold, and the button comes up over the same column) drops nothing: the
# column keeps its text and its whole text selected. A drag from one column
# onto another drops a copy there, as in any text box.
. "$(dirname "$0")/lib.sh"

origin() { xwininfo -id "$WID" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }

# Presses at x y (root coordinates), moves in steps to x2 y2 and releases there.
press_move_release() {
  press_and_move "$1" "$2" "$3" "$4" 6
  xdotool mouseup 1
  strip_settled
}

start_norbea
paste_into 0 "snippet"
paste_into 1 "other"
read -r ox oy < <(origin)

# 24 pixels to the right within column 0 (80 pixels wide), twice.
for shake in 1 2; do
  x=$((ox + $(column_x 0) - 20)); y=$((oy + 10))
  press_move_release "$x" "$y" $((x + 24)) "$y"
  copied=$(copy_of_selection)
  [ "$copied" = snippet ] || fail "shaky click $shake: the selection copies '$copied', not the whole text"
  got=$(column_text 0)
  [ "$got" = snippet ] || fail "shaky click $shake: column 0 holds '$got'"
done

# From column 0 onto column 1, right of its text: the copy goes at its end.
press_move_release $((ox + $(column_x 0))) $((oy + 10)) $((ox + $(column_x 1) + 30)) $((oy + 10))
got=$(column_text 1)
[ "$got" = othersnippet ] || fail "column 1 holds '$got' after a drop from column 0"
got=$(column_text 0)
[ "$got" = snippet ] || fail "column 0 holds '$got' after its text was dropped on column 1"

close_norbea
echo "PASS drag_within_strip"
