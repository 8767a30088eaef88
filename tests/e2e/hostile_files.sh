#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Files the strip did not write. Started with a settings file that names
# /dev/zero, /dev/urandom or a FIFO nobody writes as the memo file, or with a
# settings file that is itself such a file: each time the window appears, the
# strip's peak memory stays near that of a start with an ordinary memo file,
# and a close ends it with status 0. A FIFO picked in the open dialog gives
# the warning and leaves the view as it was.
. "$(dirname "$0")/lib.sh"
ini="$WORK/Kestomi.ini"
memo="$WORK/memo.txt"
fifo="$WORK/fifo"
mkfifo "$fifo"

settings_naming() { printf 'ファイル,%s\r\n前,-1 \r\n' "$1" | to_cp932 >"$ini"; }

# Started, the strip is given a moment more to read whatever it reads; its
# peak memory then, and again a second later, must stay near the floor.
floor_kb=""
check_peak_memory() {
  local peak
  # A read that runs away has no event of its own: it shows as memory that
  # grows, so the figure is taken a second on, as the floor's was.
  sleep 1
  peak=$(peak_memory_kb)
  [ -n "$peak" ] || fail "$1: no memory figure for the strip"
  echo "$1: peak memory $((peak / 1024)) MB"
  # Twice the floor: what a read of the file's bytes would take is hundreds of
  # megabytes a second.
  [ "$peak" -le $((2 * floor_kb)) ] ||
    fail "$1: peak memory $((peak / 1024)) MB, the floor is $((floor_kb / 1024)) MB"
}

# The floor: an ordinary memo file, reloaded at the start.
printf 'remembered\r\n' | to_cp932 >"$memo"
settings_naming "$memo"
start_norbea
sleep 1  # the floor at the same time after the start as each figure it is compared with
floor_kb=$(peak_memory_kb)
echo "floor: peak memory $((floor_kb / 1024)) MB"
[ "$(column_text 0)" = remembered ] || fail "the ordinary memo file was not reloaded"

# A FIFO picked in the open dialog: the warning, and the view as it was.
click_load_button
answer_dialog "$fifo"
dismiss_warning "a FIFO picked in the open dialog"
[ "$(column_text 0)" = remembered ] || fail "a FIFO picked in the open dialog changed the view"
close_norbea
# The load did not open the FIFO, so BackFile still names the memo file.
grep -q "$(printf 'ファイル,%s' "$memo" | to_cp932)" "$ini" ||
  fail "the settings file does not name the memo file any more"

# The settings file names something that is no memo file.
for named in /dev/zero /dev/urandom "$fifo"; do
  settings_naming "$named"
  start_norbea
  check_peak_memory "memo file $named"
  [ -z "$(column_text 0)" ] || fail "memo file $named: column 0 is not empty"
  close_norbea
done

# The settings file itself is no settings file.
for kind in fifo zero sparse; do
  rm -f "$ini"
  case $kind in
    fifo) mkfifo "$ini" ;;
    zero) ln -s /dev/zero "$ini" ;;
    sparse) truncate -s 1G "$ini" ;;
  esac
  start_norbea
  check_peak_memory "settings file: $kind"
  close_norbea
done
[ -p "$ini" ] || [ -f "$ini" ] || fail "no settings file after the last close"

echo "PASS hostile_files"
