#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs inside scripts/with-xvfb.sh: starts the installed norbea from PATH as
# an ordinary user (uid 65534, who cannot write to /usr/bin) with a fresh
# home, closes it, and finds Kestomi.ini in that user's configuration folder;
# then the same as root, who could write to /usr/bin but must not.
# Usage: run_installed.sh PATH-TO-norbea
# shellcheck source=../e2e/lib.sh disable=SC2034  # NORBEA_RUN is read by lib.sh
. "$(dirname "$0")/../e2e/lib.sh"

user=65534
[ "$(command -v norbea)" = /usr/bin/norbea ] || fail "norbea on PATH is '$(command -v norbea)'"

home="$WORK/home"
runtime="$WORK/runtime"
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
chown -R "$user:$user" "$WORK"
[ ! -e /usr/bin/Kestomi.ini ] || fail "/usr/bin/Kestomi.ini is there before the first run"
# The program's folder is not the user's: the settings must go elsewhere.
if setpriv --reuid="$user" --regid="$user" --clear-groups test -w /usr/bin; then
  fail "uid $user may write to /usr/bin"
fi
NORBEA_RUN=(setpriv --reuid="$user" --regid="$user" --clear-groups
            env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$runtime" norbea)

start_norbea
close_norbea

settings="$home/.config/norbea/Kestomi.ini"
[ -s "$settings" ] || fail "no Kestomi.ini in the user's folder $home/.config/norbea after closing"
[ "$(stat -c %u "$settings")" = "$user" ] || fail "$settings does not belong to uid $user"
[ ! -e /usr/bin/Kestomi.ini ] || fail "a Kestomi.ini appeared in /usr/bin"
[ ! -e "$WORK/Kestomi.ini" ] || fail "a Kestomi.ini appeared in the current folder"

root_home="$WORK/root-home"
mkdir -m 700 "$root_home"
NORBEA_RUN=(env -u XDG_CONFIG_HOME HOME="$root_home" norbea)
start_norbea
close_norbea
[ -s "$root_home/.config/norbea/Kestomi.ini" ] || fail "root's run wrote no $root_home/.config/norbea/Kestomi.ini"
[ ! -e /usr/bin/Kestomi.ini ] || fail "root's run put a Kestomi.ini into /usr/bin"
echo "PASS run_installed"
