#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A memo file whose path is 5000 bytes long, deeper than the system takes in
# one call: the settings file names it, the start-up reload shows it, and the
# close writes the name back.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"

# Twenty folders of 250 bytes, made one at a time (a relative mkdir each).
deep="$WORK"
(
  cd "$WORK"
  for i in $(seq -w 20); do
    name="${i}_$(printf 'd%.0s' $(seq 247))"
    mkdir "$name" && cd "$name"
  done
  { printf '深い所のメモ\r\n'; for _ in $(seq 49); do printf 'line\r\n'; done; } | to_cp932 >memo.txt
)
for i in $(seq -w 20); do deep="$deep/${i}_$(printf 'd%.0s' $(seq 247))"; done
memo="$deep/memo.txt"
[ "${#memo}" -gt 5000 ] || fail "the path is only ${#memo} bytes"
printf 'ファイル,%s\r\n前,-1 \r\n' "$memo" | to_cp932 >"$ini"
cp "$ini" "$WORK/before.ini"

start_norbea
[ "$(column_text 0)" = "深い所のメモ" ] || fail "the start-up did not reload the memo file"
[ "$(column_text 9)" = "line" ] || fail "column 9 does not show the memo file's line"

rm -f "$ini"
close_norbea
[ -f "$ini" ] || fail "no settings file after the close"
[ "$(head -n 1 "$ini")" = "$(head -n 1 "$WORK/before.ini")" ] ||
  fail "the settings file does not name the memo file as before"
echo "PASS long_memo_path"
