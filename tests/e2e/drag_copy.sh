#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drags from the columns of the running strip into another program: every
# drop delivers the column's whole text, the target sees copy as the only
# possible and the proposed action, and the column keeps its text, no longer
# selected. The keyboard follows each drop: the target becomes the active
# window, so a key typed at once arrives there, and the strip stays on top.
# A drop on another column keeps the keyboard in the strip. A drag that drops
# nowhere leaves the text selected. With an answer delay the target answers each
# place of a drag that much later, as a busy program does.
. "$(dirname "$0")/lib.sh"
TARGET_BIN=${2:?usage: $0 norbea drop-target [answer-delay-ms]}
ANSWER_DELAY_MS=${3:-0}

target_log="$WORK/drops.log"
"$TARGET_BIN" "$ANSWER_DELAY_MS" >"$target_log" 2>/dev/null &
target_pid=$!
trap 'kill $target_pid 2>/dev/null || true; cleanup_e2e' EXIT
target_wid=$(timeout 20 xdotool search --sync --onlyvisible --name norbea-drop-target | head -n 1) ||
  fail "the drop target did not appear"

start_norbea

# Texts for four columns: ASCII, multi-line, Japanese, Japanese multi-line.
# They arrive as a paste: xdotool types non-ASCII characters unreliably.
expected=("plain snippet" $'first line\nsecond line\nthird' "日本語のメモ" $'一行目\n二行目')
for column in 0 1 2 3; do
  paste_into "$column" "${expected[$column]}"
done

read -r tx ty _ < <(client_geometry "$target_wid")
tx=$((tx + 150)); ty=$((ty + 100))

answered_places() { grep -c '^OVER' "$target_log" || true; }
drops_arrived() { grep -c '^DROP' "$target_log" || true; }
keys_arrived() { grep -c '^KEY' "$target_log" || true; }
active_window() { printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')"; }
active_is() { [ "$(active_window)" = "$1" ]; }
above() { xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
wait_for 5 above || fail "the strip did not start on top"

drag_column() {
  local column=$1 x y before
  read -r x y _ < <(client_geometry "$WID")
  x=$((x + $(column_x "$column"))); y=$((y + 10))
  before=$(answered_places)
  press_and_move "$x" "$y" "$tx" "$ty" 8
  wait_for 15 at_least answered_places $((before + 1)) ||
    fail "the drag of column $column never reached the target ($(answered_places) places answered, $before before it)"
  # The strip sends the next place only once the target has answered the
  # last, and the button may go up only once that answer, a welcome, has
  # come back: a second place answered shows that it has, however slow
  # either side is. A user's hand rests a moment over the target too.
  local step=1 end=$((SECONDS + 15))
  until [ "$(answered_places)" -ge $((before + 2)) ]; do
    [ $SECONDS -lt $end ] || fail "the drag of column $column stood still over the target"
    xdotool mousemove_relative -- "$step" 0
    step=$((-step))
    wait_for 2 at_least answered_places $((before + 2)) || true
  done
  xdotool mouseup 1
  strip_settled
}

drops=0
for round in 1 2 3; do
  for column in 0 1 2 3; do
    drag_column "$column"
    drops=$((drops + 1))
    wait_for 5 at_least drops_arrived "$drops" ||
      fail "drop $drops (round $round, column $column) did not arrive"
    line=$(grep '^DROP' "$target_log" | sed -n "${drops}p")
    possible=$(sed -E 's/.*possible=([0-9]+).*/\1/' <<<"$line")
    proposed=$(sed -E 's/.*proposed=([0-9]+).*/\1/' <<<"$line")
    text=$(sed -E 's/.*text=(.*)/\1/' <<<"$line" | base64 -d)
    [ "$possible" = 1 ] || fail "drop $drops offered actions $possible, not copy (1) alone"
    [ "$proposed" = 1 ] || fail "drop $drops proposed action $proposed, not copy (1)"
    [ "$text" = "${expected[$column]}" ] || fail "drop $drops delivered '$text'"
    wait_for 10 active_is "$target_wid" ||
      fail "drop $drops: the keyboard stayed with window $(active_window), not the target's"
    above || fail "drop $drops: the strip is no longer on top"
  done
done

# A key typed at once after the last drop goes to the target, not into the
# snippet.
xdotool type --delay 20 "k"
strip_settled
wait_for 5 at_least keys_arrived 1 || fail "the key typed after the drop did not reach the target"
[ "$(grep '^KEY' "$target_log" | head -n 1)" = "KEY $(printf k | base64)" ] ||
  fail "the target got $(grep '^KEY' "$target_log" | head -n 1), not the key k"
# Back in the strip (activated as the window manager does, not by a press),
# column 3 still has the focus but no longer has its text selected: Ctrl+C
# copies nothing, and a key goes in before the snippet instead of replacing it.
xdotool windowactivate --sync "$WID"
strip_settled
copied=$(copy_of_selection)
[ "$copied" = clipboard-cleared ] || fail "after a drop into the target, the column still has '$copied' selected"
xdotool type --delay 20 "q"
strip_settled
expected[3]="q${expected[3]}"

# From column 0 onto the empty column 4: the copy goes in there, and the
# keyboard stays in the strip, with column 0, whose whole text stays
# selected: a key typed at once replaces it.
read -r x y _ < <(client_geometry "$WID")
press_and_move $((x + $(column_x 0))) $((y + 10)) $((x + $(column_x 4))) $((y + 10)) 6
xdotool mouseup 1
strip_settled
xdotool type --delay 20 "z"
strip_settled
active_is "$WID" || fail "after a drop on column 4, window $(active_window) is active, not the strip"
[ "$(keys_arrived)" -eq 1 ] || fail "a key typed after a drop on column 4 reached the target"
expected[4]="${expected[0]}"
expected[0]="z"

# A drag that ends where nothing takes a drop (the bare desktop) leaves the
# whole text selected.
read -r x y _ < <(client_geometry "$WID")
x=$((x + $(column_x 0))); y=$((y + 10))
press_and_move "$x" "$y" 1500 850 8
xdotool mouseup 1
strip_settled
[ "$(grep -c '^DROP' "$target_log")" -eq "$drops" ] || fail "the drag onto the desktop dropped into the target"
copied=$(copy_of_selection)
[ "$copied" = "${expected[0]}" ] || fail "after a drag that dropped nowhere, the selection copies '$copied'"

for column in 0 1 2 3 4; do
  got=$(column_text "$column")
  [ "$got" = "${expected[$column]}" ] || fail "column $column holds '$got' after the drags"
done

close_norbea
echo "PASS drag_copy ($drops drops)"
