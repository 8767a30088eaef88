#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A press on a column offers its whole text as the X PRIMARY selection, so a
# middle click in another program pastes the snippet: one line, several
# lines, Japanese; also a right-button press, which selects all too. A press
# on an empty column offers nothing and leaves the selection as it was. A
# middle click inside a column pastes nothing there and takes no selection.
. "$(dirname "$0")/lib.sh"

start_norbea

# Texts for three columns, as a paste: xdotool types non-ASCII characters
# unreliably.
expected=("plain snippet" $'first line\nsecond line\nthird' $'日本語のメモ\n二行目')
for column in 0 1 2; do
  paste_into "$column" "${expected[$column]}"
done

primary_is() { selection_holds "$1" primary; }
# What the selection held at the last read.
primary_read() { cat "$SCRATCH/selection.read" 2>/dev/null; }
# Another program takes the selection, as a selection in a terminal does.
take_primary() { offer_selection "$1" primary; }

for column in 1 0 2 1; do
  take_primary "taken elsewhere"
  click_column "$column"
  wait_for 5 primary_is "${expected[$column]}" ||
    fail "after a press on column $column the selection holds '$(primary_read)'"
done

# A right-button press selects all and offers it too; Escape closes its menu.
take_primary "taken elsewhere"
xdotool mousemove --window "$WID" "$(column_x 1)" 10 click 3
strip_settled
xdotool key Escape
wait_for 5 primary_is "${expected[1]}" || fail "after a right press the selection holds '$(primary_read)'"

# An empty column: nothing is offered, the last selection stays.
take_primary "taken elsewhere"
click_column 5
# The strip has acted on the press: a read that fails is tried again.
wait_for 5 primary_is "taken elsewhere" ||
  fail "a press on an empty column changed the selection: $(primary_read)"

# A middle click in a column pastes nothing there, full or empty, and leaves
# the selection another program holds.
take_primary "not to be pasted"
for column in 2 6; do
  xdotool mousemove --window "$WID" "$(column_x "$column")" 10 click 2
  strip_settled
done
wait_for 5 primary_is "not to be pasted" || fail "a middle click took the selection: $(primary_read)"
[ "$(column_text 2)" = "${expected[2]}" ] || fail "a middle click changed column 2: $(column_text 2)"
[ -z "$(column_text 6)" ] || fail "a middle click pasted into the empty column 6: $(column_text 6)"

close_norbea
echo "PASS primary_selection"
