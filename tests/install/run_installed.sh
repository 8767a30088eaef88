#!/usr/bin/env bash
# Runs inside scripts/with-xvfb.sh: starts the installed norbea from PATH as
# an ordinary user (uid 65534, who cannot write to /usr/bin) with a fresh
# home, closes it, and finds Kestomi.ini in that user's configuration folder.
# Usage: run_installed.sh PATH-TO-norbea
. "$(dirname "$0")/../e2e/lib.sh"

user=65534
[ "$(command -v norbea)" = /usr/bin/norbea ] || fail "norbea on PATH is '$(command -v norbea)'"

home="$WORK/home"
runtime="$WORK/runtime"
mkdir -p "$home" "$runtime"
chmod 700 "$runtime"
chown -R "$user:$user" "$WORK"
# The program's folder is not the user's: the settings must go elsewhere.
if setpriv --reuid=$user --regid=$user --clear-groups test -w /usr/bin; then
  fail "uid $user may write to /usr/bin"
fi
NORBEA_RUN=(setpriv --reuid=$user --regid=$user --clear-groups
            env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$runtime" norbea)

start_norbea
close_norbea

settings="$home/.config/norbea/Kestomi.ini"
[ -s "$settings" ] || fail "no Kestomi.ini in the user's folder $home/.config/norbea after closing"
[ "$(stat -c %u "$settings")" = "$user" ] || fail "$settings does not belong to uid $user"
[ ! -e /usr/bin/Kestomi.ini ] || fail "a Kestomi.ini appeared in /usr/bin"
[ ! -e "$WORK/Kestomi.ini" ] || fail "a Kestomi.ini appeared in the current folder"
echo "PASS run_installed"
