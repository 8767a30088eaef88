#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Work typed and not saved is kept in the ways a person meets it: steady
# typing up to a kill -9, a load of another memo file before a kill, a load
# away and back, the memo file changed on disk by another program, two strips
# on one folder, and a save of characters the memo file cannot hold.
. "$(dirname "$0")/lib.sh"
a="$WORK/a.txt"
b="$WORK/b.txt"
ini="$WORK/Kestomi.ini"

memo_lines() { local i; for i in $(seq 0 49); do printf '%s %d\r\n' "$1" "$i"; done; }
memo_lines a >"$a"
memo_lines b >"$b"
printf 'ファイル,%s\r\n前,-1 \r\n' "$a" | to_cp932 >"$ini"
cp "$a" "$WORK/a.before"
cp "$b" "$WORK/b.before"
kept() { cat "$WORK"/Kestomi.ini.recovery* 2>/dev/null | grep -qF -- "$1"; }
expect_column() {  # what column text
  local got
  got=$(column_text "$2")
  [ "$got" = "$3" ] || fail "$1: column $2 shows '$got', not '$3'"
}
settings_name() { head -n 1 "$ini" | iconv -f CP932 -t UTF-8 | tr -d '\r'; }

# Steady typing, one key a second for twelve seconds, then kill -9: every key
# typed more than two seconds before the kill is back (a second is left for the
# write on a busy machine).
start_norbea
click_column 2
typed="" stamps=()
for i in $(seq 12); do
  xdotool type "$((i % 10))"
  strip_settled
  typed+="$((i % 10))"
  stamps+=("$(date +%s%N)")
  [ "$i" -lt 12 ] && sleep 1  # the pace of the typing is what is tested
done
killed_at=$(date +%s%N)
end_strip_by KILL
must=0
for t in "${stamps[@]}"; do [ $((killed_at - t)) -gt 3000000000 ] && must=$((must + 1)); done
start_norbea
got=$(column_text 2)
case "$typed" in "$got"*) ;; *) fail "steady typing: column 2 came back as '$got', not a start of '$typed'" ;; esac
[ "${#got}" -ge "$must" ] ||
  fail "steady typing: ${#got} of the $must keys typed over 3 s before the kill came back"
# Typed back to the file's text: nothing is left to keep.
paste_into 2 "a 2"
close_norbea
cmp -s "$a" "$WORK/a.before" || fail "the memo file was written"

# A load of B, an edit, kill -9: the next start shows B with the edit, and
# its close names B in the settings file.
start_norbea
click_load_button
answer_dialog "$b"
paste_into 3 "edited b"
wait_for 10 kept "edited b" || fail "the edit in B was not kept"
end_strip_by KILL
start_norbea
expect_column "after the kill" 3 "edited b"
expect_column "after the kill" 4 "b 4"
close_norbea
[ "$(settings_name)" = "ファイル,$b" ] || fail "the close named '$(settings_name)', not B"

# Edits in A, a load of B, a load of A: A's edits are back, and an undo in
# the edited column gives A's file text.
start_norbea
click_load_button
answer_dialog "$a"
expect_column "A loaded" 3 "a 3"
paste_into 5 "edited a"
click_load_button
answer_dialog "$b"
expect_column "B loaded again" 3 "edited b"
expect_column "B loaded again" 5 "b 5"
click_load_button
answer_dialog "$a"
expect_column "A loaded again" 5 "edited a"
click_column 5
xdotool key --clearmodifiers ctrl+z
strip_settled
expect_column "the undo" 5 "a 5"
paste_into 4 "kept 4"
wait_for 10 kept "kept 4" || fail "the edit in slot 4 was not kept"
end_strip_by KILL

# Slot 4 kept, slot 5 changed on disk by another program: the next start
# shows the kept slot 4 and the disk's slot 5.
sed -i 's/^a 5\r$/changed on disk 5\r/' "$a"
start_norbea
expect_column "the file changed" 4 "kept 4"
expect_column "the file changed" 5 "changed on disk 5"
paste_into 4 "a 4"
close_norbea
cmp -s "$b" "$WORK/b.before" || fail "B was written"

# Two strips from one folder, different texts, both ended by SIGTERM: two
# later strips bring back both sets.
# Both stand at the stored place: the one a test works in is raised first.
to_front() { xdotool windowactivate --sync "$WID" 2>/dev/null || true; strip_settled; }
start_norbea
first_pid=$NORBEA_PID first_wid=$WID
start_another_norbea
to_front
paste_into 6 "second strip's"
second_pid=$NORBEA_PID
NORBEA_PID=$first_pid WID=$first_wid
to_front
paste_into 6 "first strip's"
end_strip_by TERM
NORBEA_PID=$second_pid
end_strip_by TERM
start_norbea
first_pid=$NORBEA_PID first_wid=$WID
one=$(column_text 6)
start_another_norbea
to_front
other=$(column_text 6)
printf '%s\n' "$one" "$other" | sort | tr '\n' '|' | grep -qx "first strip's|second strip's|" ||
  fail "two later strips show '$one' and '$other'"
end_strip_by TERM
NORBEA_PID=$first_pid WID=$first_wid
to_front

# A save of an emoji asks first: a cancel writes nothing, a save writes what
# Windows writes, and the emoji stays kept.
saved="$WORK/saved.txt"
paste_into 7 "smile 😀"
click_save_button
answer_dialog "$saved"
answer_question "the first save" Return
[ ! -e "$saved" ] || fail "a cancelled save wrote the file"
click_save_button
answer_dialog "$saved"
answer_question "the second save" Tab space
[ -f "$saved" ] || fail "the save was not written"
sed -n 8p "$saved" | grep -qx $'smile ?\r' || fail "slot 7 was saved as '$(sed -n 8p "$saved")'"
wait_for 10 kept "smile 😀" || fail "the emoji was not kept after the save"
close_norbea

echo "PASS kept_work"
