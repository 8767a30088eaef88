#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The work on a memo file as large as the strip reads is kept and comes back:
# 220 MB of kanji, whose UTF-8 form is half as large again, one slot edited,
# then kill -9.
. "$(dirname "$0")/lib.sh"
memo="$WORK/large.txt"
# Fifty lines of 2.2 million double-byte characters each (亜 is 88 9F).
perl -e 'print "\x88\x9f" x 2200000, "\r\n" for 1 .. 50' >"$memo"
printf 'ファイル,%s\r\n前,-1 \r\n' "$memo" | to_cp932 >"$WORK/Kestomi.ini"
cp "$memo" "$WORK/large.before"

# Reading and showing 220 MB takes a while on a busy machine.
start_norbea 180000
paste_into 0 "the one edit"
wait_for 60 sh -c "grep -qF 'the one edit' '$WORK/Kestomi.ini.recovery'" ||
  fail "the edit was not kept"
end_strip_by KILL

start_norbea 180000
got=$(column_text 0)
[ "$got" = "the one edit" ] || fail "column 0 came back as '${got:0:40}…', not the edit"
close_norbea
cmp -s "$memo" "$WORK/large.before" || fail "the memo file was written"
echo "PASS kept_work_large"
