#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Memo files with Unix line ends, as gedit writes them, one in UTF-8 and one
# in code page 932: each LF ends a line, so the lines fill slots 0 to 11,
# note I and the first two columns of note II, and the escape works.
. "$(dirname "$0")/lib.sh"

write_memo() {  # path encoding
  python3 - "$1" "$2" <<'PY'
import sys
with open(sys.argv[1], "w", encoding=sys.argv[2], newline="") as f:
    for i in range(12):
        f.write("メモ%d 日本語\\h\\f二行目\n" % i)
PY
}

for encoding in utf-8 cp932; do
  memo="$WORK/gedit-$encoding.txt"
  write_memo "$memo" "$encoding"
  expected_ini "$memo" 1 50 50 909 120 >"$WORK/Kestomi.ini"
  start_norbea
  for k in 0 9; do
    got=$(column_text "$k")
    [ "$got" = "メモ$k 日本語"$'\n'"二行目" ] || fail "$encoding: column $k of note I holds '$got'"
  done
  click_note_button
  for k in 0 1; do
    got=$(column_text "$k")
    [ "$got" = "メモ$((10 + k)) 日本語"$'\n'"二行目" ] ||
      fail "$encoding: column $k of note II holds '$got'"
  done
  got=$(column_text 2)
  [ -z "$got" ] || fail "$encoding: column 2 of note II holds '$got', past the file's lines"
  close_norbea
done
echo "PASS unix_line_ends_memo"
