#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Qt's own texts follow the user's locale: with LANG=ja_JP.UTF-8 the real
# file dialogs are titled in Japanese (Qt's catalogues, from
# qt6-translations-l10n), in the C locale in English; the strip's own
# caption is Japanese in both.
. "$(dirname "$0")/lib.sh"
unset LC_ALL LC_MESSAGES LANGUAGE

# A Japanese locale of the test's own (LOCPATH), as a Japanese desktop has
# one generated: without it the C library stays in the C locale, and Xlib
# writes the window's title as Latin-1.
mkdir -p "$WORK/locale"
localedef -i ja_JP -f UTF-8 "$WORK/locale/ja_JP.UTF-8" ||
  fail "cannot build the ja_JP.UTF-8 locale (the package locales is missing?)"
export LOCPATH="$WORK/locale"

# The title of the dialog a button opens; the dialog is cancelled.
dialog_title() {
  "$1"
  wait_for 10 other_window >/dev/null || fail "no file dialog appeared"
  local dialog title
  dialog=$(other_window)
  title=$(xdotool getwindowname "$dialog")
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  xdotool key Escape
  wait_for 10 window_gone "$dialog" || fail "the file dialog did not close"
  printf '%s' "$title"
}

check_titles() {  # locale open-title save-title
  export LANG=$1
  start_norbea
  local got
  got=$(dialog_title click_load_button)
  [ "$got" = "$2" ] || fail "with LANG=$1 the load dialog is titled '$got'"
  got=$(dialog_title click_save_button)
  [ "$got" = "$3" ] || fail "with LANG=$1 the save dialog is titled '$got'"
  close_norbea
}

check_titles ja_JP.UTF-8 "開く" "名前を付けて保存"
check_titles C.UTF-8 "Open" "Save As"
echo "PASS dialog_language"
