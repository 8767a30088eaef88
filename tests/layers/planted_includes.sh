#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layer check must refuse each kind of wrong include: a pair the table
# forbids, a Qt Widgets or Gui header in the logic in any spelling, an
# include that points up (from the logic, from the widgets to the program's
# start, from the platform to the widgets), a controller header in a Qt
# source other than main.cpp, the toolkit or the handlers in the settings
# layer. Each is planted alone in a copy of src/; the clean copy passes.
# Usage: planted_includes.sh SRC-FOLDER [QT-HEADERS-FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=$here/../../scripts/check-layers.sh
src=$1
qt_headers=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_check() { bash "$check" "$work/src" ${qt_headers:+"$qt_headers"} >"$work/out" 2>&1; }

cp -r "$src" "$work/src"
run_check || { echo "the clean tree fails:"; cat "$work/out"; exit 1; }

failed=0
while IFS='|' read -r name file line; do
  rm -rf "$work/src" && cp -r "$src" "$work/src"
  printf '%s\n' "$line" >>"$work/src/$file"
  if run_check; then
    echo "not refused: $name ($file: $line)"
    failed=1
  elif ! grep -q "^$file:" "$work/out"; then
    echo "refused, but without naming $file: $name"; cat "$work/out"
    failed=1
  fi
done <<'PLANTS'
a forbidden pair: memofile includes window|memofile/memo_commands.cpp|#include "window/strip_layout.h"
a forbidden pair: store includes textfile|store/slot_store.cpp|#include "textfile/text_file.h"
a forbidden pair: settings includes window|settings/settings_reader.cpp|#include "window/strip_layout.h"
Qt Widgets, module spelling|store/slot_store.cpp|#include <QtWidgets/QWidget>
Qt Gui, lower-case spelling|textfile/cp932_codec.cpp|#include <QtGui/qcolor.h>
Qt Gui, short spelling|core/toolkit.h|#include <QColor>
Qt Gui, the whole module|controller/strip_controller.cpp|#include <QtGui>
Qt Widgets, header file name|settings/settings_reader.cpp|#include <qwidget.h>
an include upward|core/toolkit.h|#include "qt/main_window.h"
the controller in a Qt source|qt/column/column_box.cpp|#include "controller/strip_controller.h"
the controller in the program's start beside main.cpp|app/display_loss.cpp|#include "controller/strip_controller.h"
an include upward: the widgets include the program's start|qt/qt_toolkit.cpp|#include "app/termination_signals.h"
an include upward: the platform includes a widget|platform/x11_frame_watch.cpp|#include "qt/main_window.h"
the settings layer sees the toolkit|settings/settings_writer.cpp|#include "core/toolkit.h"
the settings layer sees the handlers|settings/settings_reader.h|#include "core/event_handlers.h"
a folder that is no layer|store/slot_store.cpp|#include "nowhere/thing.h"
PLANTS
exit "$failed"
