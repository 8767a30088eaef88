#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a screen reader gets through AT-SPI: the four buttons and the ten
# columns have their names, the columns the page shown (following a switch by
# AT-SPI's own action and by the mouse), the on-top button reports its state
# as the window manager has it, a column's text reads as pasted, nothing
# hidden is offered, no Roman numeral is read out, the columns lie within
# the window, a page turn is announced, and a column entered is read once.
# Ctrl+F offers the find line by its name beside the strip, which still
# offers every control.
# Runs in a session bus of its own, with an accessibility bus of its own.
if [ -z "${NORBEA_E2E_OWN_SESSION_BUS:-}" ]; then
  NORBEA_E2E_OWN_SESSION_BUS=1 exec timeout 240 dbus-run-session -- "$0" "$@"
fi
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/atspi_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
start_accessibility_bus

# The system's Python, which has the AT-SPI bindings (python3-pyatspi).
tree() { timeout 90 /usr/bin/python3 "$here/accessible_tree.py" "$@" || fail "accessible tree: $*"; }
above() { xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_norbea
wait_for 5 above || fail "first start is not on top"
# As started; then the note button's and the on-top button's actions.
tree I 1 note front
wait_for 10 bash -c "! xprop -id $WID _NET_WM_STATE | grep -q ABOVE" ||
  fail "the on-top button's action left the strip on top"
# The mouse switches too, and a new reader sees it and what was pasted.
click_note_button
click_front_button
wait_for 10 above || fail "the front click did not bring the strip on top"
typed=$'日本 text\ntwo'
paste_into 0 "$typed"
COLUMN1_TEXT=$typed tree III 1
# A page turn is told: by Ctrl+Page Down in column 2, whose text changes
# with the page, and by the note button's own action.
turn() { timeout 90 /usr/bin/python3 "$here/page_turn_events.py" "$@" || fail "page turn: $*"; }
paste_into 1 "page three"
# Entering column 2 from column 3 reads its text once.
click_column 2
timeout 90 /usr/bin/python3 "$here/entering_events.py" "$WID" || fail "entering column 2"
turn button "$WID"
paste_into 1 "page four"
turn key "$WID"
tree V 1
xdotool key --clearmodifiers ctrl+f
strip_settled
wait_for 10 other_window >/dev/null || fail "Ctrl+F opened no find line"
FIND_LINE=1 tree V 1
close_norbea
echo "PASS accessibility"
