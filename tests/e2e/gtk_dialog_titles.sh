#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# With the GTK platform theme (qt6-gtk-platformtheme) the strip's file
# dialogs are GTK's own, which title themselves with what they are given
# alone: both carry the title Qt's own dialog shows, in the user's
# language, in their window's _NET_WM_NAME.
. "$(dirname "$0")/lib.sh"
unset LC_ALL LC_MESSAGES LANGUAGE

plugin=$(find /usr/lib/*/qt6/plugins/platformthemes -name 'libqgtk3.so' 2>/dev/null | head -n 1)
[ -n "$plugin" ] || fail "Qt's GTK platform theme is not installed (scripts/deps.sh test)"
export QT_QPA_PLATFORMTHEME=gtk3
# GTK's settings and recent files go to the test's own folder, not to a desktop's.
export GSETTINGS_BACKEND=memory HOME="$WORK/home" NO_AT_BRIDGE=1
mkdir -p "$HOME"

# A Japanese locale of the test's own, as in dialog_language.sh.
mkdir -p "$WORK/locale"
localedef -i ja_JP -f UTF-8 "$WORK/locale/ja_JP.UTF-8" ||
  fail "cannot build the ja_JP.UTF-8 locale (the package locales is missing?)"
export LOCPATH="$WORK/locale"

# The _NET_WM_NAME of GTK's dialog that the keys open; the dialog is cancelled.
dialog_title() {
  xdotool key --clearmodifiers "$1"
  wait_for 10 other_window >/dev/null || fail "$1 opened no dialog"
  local dialog role title
  dialog=$(other_window)
  role=$(xprop -id "$dialog" WM_WINDOW_ROLE 2>/dev/null | sed -n 's/^WM_WINDOW_ROLE(STRING) = "\(.*\)"$/\1/p')
  [ "$role" = GtkFileChooserDialog ] || fail "$1 opened no GTK dialog (role '$role')"
  title=$(LC_ALL=C.UTF-8 xprop -id "$dialog" _NET_WM_NAME 2>/dev/null |
    sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  xdotool key Escape
  wait_for 10 window_gone "$dialog" || fail "the GTK dialog $1 opened did not close"
  strip_settled
  printf '%s' "$title"
}

check_titles() {  # locale open-title save-title
  export LANG=$1
  start_norbea
  local got
  got=$(dialog_title ctrl+o)
  [ "$got" = "$2" ] || fail "with LANG=$1 GTK's open dialog is titled '$got', expected '$2'"
  got=$(dialog_title ctrl+s)
  [ "$got" = "$3" ] || fail "with LANG=$1 GTK's save dialog is titled '$got', expected '$3'"
  close_norbea
}

check_titles C.UTF-8 "Open" "Save As"
check_titles ja_JP.UTF-8 "開く" "名前を付けて保存"
echo "PASS gtk_dialog_titles"
