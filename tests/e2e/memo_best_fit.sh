#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What code page 932 cannot hold, saved through the strip's real save dialog:
# a column holding every best fit of Microsoft's table is written as Windows
# writes it, and characters without one as one "?" each.
. "$(dirname "$0")/lib.sh"

reference="$(dirname "$0")/../../data/cp932/bestfit932.txt"
count=$(LC_ALL=C awk -v text="$WORK/best fits" -v bytes="$WORK/best fit bytes" \
  -f "$(dirname "$0")/best_fits.awk" "$reference") || fail "cannot read $reference"
[ "$count" = 84 ] || fail "the reference table gives $count best fits, not 84"

# Between 表 (95 5C) on both sides: the euro sign, an emoji, the em dash and
# the overline (which glibc alone converts), a tag character (which glibc
# alone drops) and the replacement character.
unmappable=$(printf '\xe2\x82\xac\xf0\x9f\x98\x80\xe2\x80\x94\xe2\x80\xbe\xf3\xa0\x81\x81\xef\xbf\xbd')
column="表$(cat "$WORK/best fits")${unmappable}表"

start_norbea
paste_into 3 "$column"
[ "$(column_text 3)" = "$column" ] || fail "the column does not hold what was pasted"

memo="$WORK/best fit memo.txt"
click_save_button
answer_dialog "$memo"
# The save asks first, these characters not being what the file will hold.
answer_question "the save" Tab space
[ -f "$memo" ] || fail "the save did not create $memo"
{
  printf '\r\n\r\n\r\n'
  printf '\x95\x5c'
  cat "$WORK/best fit bytes"
  printf '??????\x95\x5c\r\n'
  for _ in $(seq 46); do printf '\r\n'; done
} >"$WORK/expected"
cmp -s "$memo" "$WORK/expected" ||
  { cmp "$memo" "$WORK/expected" >&2; xxd "$memo" | head -12 >&2; fail "saved bytes differ"; }

close_norbea
echo "PASS memo_best_fit"
