#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Recovery files the strip did not write: a FIFO nobody writes, a link to
# /dev/zero, a sparse file of 1 GB, random bytes, a file in the right form
# with bytes that are not UTF-8, one that belongs to another memo file, and,
# in a folder everyone may write, a link planted by another user. Each time
# the strip starts at once with the memo file, its memory stays near that of
# an ordinary start, it ends on a close, and the file is as it was. A file of
# the same form that the user's own strip wrote does bring its texts back.
. "$(dirname "$0")/lib.sh"
memo="$WORK/memo.txt"
ini="$WORK/Kestomi.ini"
recovery="$WORK/Kestomi.ini.recovery"

printf 'remembered\r\n' | to_cp932 >"$memo"
printf 'ファイル,%s\r\n前,-1 \r\n' "$memo" | to_cp932 >"$ini"
cp "$memo" "$WORK/memo.before"

# A recovery file in the strip's own form: settings file, memo file, slot 0.
recovery_form() {  # settings-file memo-file slot-0-bytes
  printf 'norbea unsaved work 1\r\nsettings %s\r\nmemo %s\r\nslots 50\r\n' "$1" "$2"
  printf '%s\r\n' "$3"
  for _ in $(seq 49); do printf '\r\n'; done
  printf 'end\r\n'
}

floor_kb=""
start_checked() {  # what
  local started=$SECONDS peak
  start_norbea
  [ $((SECONDS - started)) -le 10 ] || fail "$1: the strip took $((SECONDS - started)) s to start"
  # A read that runs away has no event of its own: it shows as memory that
  # grows, so every figure is taken a second after the start.
  sleep 1
  peak=$(peak_memory_kb)
  if [ -z "$floor_kb" ]; then
    floor_kb=$peak
  else
    [ "$peak" -le $((2 * floor_kb)) ] ||
      fail "$1: peak memory $((peak / 1024)) MB, an ordinary start $((floor_kb / 1024)) MB"
  fi
}

# The floor, with no recovery file.
start_checked "no recovery file"
close_norbea

# The user's own file is taken: the form above is the strip's.
recovery_form "$ini" "$memo" "kept from before" >"$recovery"
start_checked "an own recovery file"
[ "$(column_text 0)" = "kept from before" ] || fail "the strip's own recovery file was not taken"
close_norbea
rm -f "$recovery"

for kind in fifo zero sparse random not-utf8 other-memo; do
  rm -f "$recovery"
  case $kind in
    fifo) mkfifo "$recovery" ;;
    zero) ln -s /dev/zero "$recovery" ;;
    sparse) truncate -s 1G "$recovery" ;;
    random) head -c 100000 /dev/urandom >"$recovery" ;;
    not-utf8) recovery_form "$ini" "$memo" "$(printf 'bad \xff\xfe bytes')" >"$recovery" ;;
    # Older than the settings file: work of a memo file not shown last.
    other-memo) recovery_form "$ini" "$WORK/other.txt" "another memo's" >"$recovery"; touch "$ini" ;;
  esac
  ls -l "$recovery" >"$WORK/listing.before"
  [ -f "$recovery" ] && [ ! -L "$recovery" ] && [ "$kind" != sparse ] && cp "$recovery" "$WORK/bytes.before"
  start_checked "recovery file: $kind"
  [ "$(column_text 0)" = remembered ] || fail "recovery file $kind: column 0 does not show the memo file"
  close_norbea
  # A file of the user's own that cannot be read is set aside, bytes and all;
  # anything else stays where it is, as it was.
  kept_at=$recovery
  case $kind in
    sparse | random | not-utf8)
      [ ! -e "$recovery" ] || fail "recovery file $kind: it was not set aside"
      kept_at=$(find "$WORK" -maxdepth 1 -name 'Kestomi.ini.recovery.refused-*' | head -n 1)
      [ -n "$kept_at" ] || fail "recovery file $kind: nothing was set aside"
      [ "$(stat -c %s "$kept_at")" = "$(awk '{print $5}' "$WORK/listing.before")" ] ||
        fail "recovery file $kind: what was set aside has another size"
      ;;
    *) ls -l "$recovery" | diff - "$WORK/listing.before" >&2 || fail "recovery file $kind: it was changed" ;;
  esac
  if [ -f "$WORK/bytes.before" ]; then
    cmp -s "$kept_at" "$WORK/bytes.before" || fail "recovery file $kind: its bytes were changed"
    rm -f "$WORK/bytes.before"
  fi
  rm -f "$WORK"/Kestomi.ini.recovery.refused-*
  cmp -s "$memo" "$WORK/memo.before" || fail "recovery file $kind: the memo file was written"
done
rm -f "$recovery"

# A folder everyone may write (sticky, as /tmp): a link put at the recovery
# file's name by another user, to a file in the strip's own form, is neither
# followed to read it nor written through when there is work to keep.
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: a link of another user needs root to make"
else
  shared="$WORK/shared"
  mkdir "$shared"
  chmod 1777 "$shared"
  cp "$WORK/norbea" "$shared/norbea"
  printf 'ファイル,%s\r\n前,-1 \r\n' "$memo" | to_cp932 >"$shared/Kestomi.ini"
  recovery_form "$shared/Kestomi.ini" "$memo" "planted" >"$WORK/planted.txt"
  cp "$WORK/planted.txt" "$WORK/planted.before"
  ln -s "$WORK/planted.txt" "$shared/Kestomi.ini.recovery"
  chown -h 4242:4242 "$shared/Kestomi.ini.recovery"
  NORBEA_RUN=(./shared/norbea)
  start_checked "a planted link"
  [ "$(column_text 0)" = remembered ] || fail "the planted link's texts were taken"
  paste_into 0 "typed beside a planted link"
  close_norbea
  [ -L "$shared/Kestomi.ini.recovery" ] || fail "the planted link was replaced"
  cmp -s "$WORK/planted.txt" "$WORK/planted.before" || fail "the planted link was written through"
  cmp -s "$memo" "$WORK/memo.before" || fail "a planted link: the memo file was written"
fi

echo "PASS hostile_recovery_files"
