#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drags from the columns of the running strip into another program: every
# drop delivers the column's whole text, the target sees copy as the only
# possible and the proposed action, and the column keeps its text, no longer
# selected, so that the next key cannot replace it. A drag that drops nowhere
# leaves the text selected. With an answer delay the target answers each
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
  done
done

# The last drop went into the target: column 3 keeps the keyboard focus but
# no longer has its text selected, so Ctrl+C copies nothing and a key goes in
# before the snippet instead of replacing it.
copied=$(copy_of_selection)
[ "$copied" = clipboard-cleared ] || fail "after a drop into the target, the column still has '$copied' selected"
xdotool type --delay 20 "k"
strip_settled
expected[3]="k${expected[3]}"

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

for column in 0 1 2 3; do
  got=$(column_text "$column")
  [ "$got" = "${expected[$column]}" ] || fail "column $column holds '$got' after the drags"
done

close_norbea
echo "PASS drag_copy ($drops drops)"
