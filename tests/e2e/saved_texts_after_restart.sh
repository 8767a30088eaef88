#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Texts whose code page 932 bytes are valid UTF-8 as well (莉子 is E4 BB 8E
# 71, the UTF-8 of 从q; 苺大福 of 䕑啟), the whole file too, are typed into
# the strip, saved with Ctrl+S, and are there again when the strip starts
# anew and reloads its memo file.
. "$(dirname "$0")/lib.sh"

start_norbea
paste_into 0 "莉子"
paste_into 1 "苺大福"
memo="$WORK/saved.txt"
click_column 0
xdotool key --clearmodifiers ctrl+s
answer_dialog "$memo"
[ -f "$memo" ] || fail "Ctrl+S wrote no file"
head -c 16 "$memo" | xxd -p | tr -d '\n' >"$WORK/head.hex"
[ "$(cat "$WORK/head.hex")" = "e4bb8e710d0ae49591e5959f0d0a0d0a" ] ||
  fail "the saved file does not begin with the code page 932 of the texts: $(cat "$WORK/head.hex")"
close_norbea

# The settings file names the memo: the next start reloads it.
start_norbea
got=$(column_text 0)
[ "$got" = "莉子" ] || fail "after a restart column 0 holds '$got', not 莉子"
got=$(column_text 1)
[ "$got" = "苺大福" ] || fail "after a restart column 1 holds '$got', not 苺大福"
close_norbea
echo "PASS saved_texts_after_restart"
