#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A copy of the program in a folder it may write to keeps its settings file
# beside itself: after one run and a close, Kestomi.ini stands next to the
# executable, and nothing went to the per-user folder.
. "$(dirname "$0")/lib.sh"

[ -w "$WORK" ] || fail "the program's folder $WORK is not writable"
[ ! -e "$WORK/Kestomi.ini" ] || fail "Kestomi.ini is there before the first run"

start_norbea
close_norbea

[ -s "$WORK/Kestomi.ini" ] || fail "no Kestomi.ini beside the executable in $WORK after closing"
if [ -e "$XDG_CONFIG_HOME/norbea/Kestomi.ini" ]; then
  fail "Kestomi.ini went to the per-user folder although the program's folder is writable"
fi
echo "PASS settings_beside_executable"
