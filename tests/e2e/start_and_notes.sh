#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The strip starts, text typed into column 0 survives five note switches,
# and closing the window ends the process with status 0.
. "$(dirname "$0")/lib.sh"

start_norbea
name=$(xdotool getwindowname "$WID")
[ "$name" = "ノルベア（簡易版）" ] || fail "caption is '$name'"

click_column 0
xdotool type --delay 20 "snippet one"
strip_settled
for _ in 1 2 3 4 5; do click_note_button; done
got=$(column_text 0)
[ "$got" = "snippet one" ] || fail "column 0 holds '$got' after five note switches"

click_note_button
got=$(column_text 0)
[ -z "$got" ] || fail "note II column 0 holds '$got'"

close_norbea
echo "PASS start_and_notes"
