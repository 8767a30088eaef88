#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A memo file an editor saved in UTF-8 (no byte-order mark, CR LF lines) is
# reloaded at start as UTF-8, and Ctrl+S writes the same text in code page
# 932, as Python's cp932 codec reads it.
. "$(dirname "$0")/lib.sh"

memo="$WORK/from-editor.txt"
python3 - "$memo" <<'PY'
import sys
texts = ["日本語のメモ", "ｱｲｳｴｵ", "①Ⅱ㈱", "纊髙﨑", "一行目\\h\\f二行目", "C:\\ソフト", "～￢∥", "ascii"]
with open(sys.argv[1], "w", encoding="utf-8", newline="") as f:
    for i in range(50):
        f.write(texts[i % len(texts)] + str(i) + "\r\n")
PY
# The strip as wide as at its first start, where the columns stand as the
# shared steps expect them.
expected_ini "$memo" 1 50 50 909 120 >"$WORK/Kestomi.ini"

start_norbea
got=$(column_text 0)
[ "$got" = "日本語のメモ0" ] || fail "the UTF-8 memo was not reloaded as UTF-8: column 0 holds '$got'"
got=$(column_text 4)
[ "$got" = $'一行目\n二行目4' ] || fail "the escape in the UTF-8 memo: column 4 holds '$got'"

saved="$WORK/saved.txt"
click_column 0
xdotool key --clearmodifiers ctrl+s
answer_dialog "$saved"
[ -f "$saved" ] || fail "Ctrl+S wrote no file"
python3 - "$saved" "$memo" <<'PY' || fail "the saved file is not the UTF-8 memo's text in code page 932"
import sys
saved = open(sys.argv[1], "rb").read()
wanted = open(sys.argv[2], "rb").read().decode("utf-8")
sys.exit(0 if saved.decode("cp932") == wanted else 1)
PY
cmp -s "$saved" "$memo" && fail "the saved file is still UTF-8"

close_norbea
echo "PASS utf8_memo"
