#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The layer check must refuse each kind of difference between its table and
# the one docs/ARCHITECTURE.md shows: a layer a row lists on one side only, a
# row on one side only, a header a row may never include, the mark for Qt
# beyond Qt Core, an arrow of the graph missing or one the table forbids, no
# table at all. Each is planted alone, in a copy of the document or of the
# script; the clean copies pass. Then a room (a folder inside a layer with a
# row of its own) is added as the document says a room is added: the check
# passes, the room's sources may include only what its row lists, and the
# layer around it may include the room.
# Usage: planted_table_differences.sh SOURCE-TREE [QT-HEADERS-FOLDER]
set -euo pipefail
tree=$1
qt_headers=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_copy() {
  rm -rf "$work/tree" && mkdir -p "$work/tree/scripts" "$work/tree/docs"
  cp "$tree/scripts/check-layers.sh" "$tree/scripts/layer-table-in-document.awk" "$work/tree/scripts/"
  cp "$tree/docs/ARCHITECTURE.md" "$work/tree/docs/"
  cp -r "$tree/src" "$work/tree/src"
}
run_check() {
  bash "$work/tree/scripts/check-layers.sh" "$work/tree/src" ${qt_headers:+"$qt_headers"} >"$work/out" 2>&1
}

fresh_copy
run_check || { echo "the clean copies fail:"; cat "$work/out"; exit 1; }

failed=0
# name <TAB> file planted in <TAB> sed script <TAB> what the refusal says
while IFS=$'\t' read -r name file edit expected; do
  fresh_copy
  sed -i -e "$edit" "$work/tree/$file"
  if cmp -s "$work/tree/$file" "$tree/$file"; then
    echo "not planted: $name ($file unchanged)"
    failed=1
  elif run_check; then
    echo "not refused: $name"
    failed=1
  elif ! grep -qF -- "$expected" "$work/out"; then
    echo "refused, but without saying \"$expected\": $name"; cat "$work/out"
    failed=1
  fi
done <<'PLANTS'
the document lets a row include one layer more	docs/ARCHITECTURE.md	s#^| `store/` | `core/` |#| `store/` | `textfile/`, `core/` |#	> include store textfile
the document leaves a layer out of a row	docs/ARCHITECTURE.md	s#^\(| `memofile/` | \)`store/`, #\1#	< include memofile store
the document leaves a row out	docs/ARCHITECTURE.md	\#^| `window/` |#d	< row window
the document has a row more	docs/ARCHITECTURE.md	s#^| `app/main.cpp` |.*#&\n| `qt/column/` | `core/` | | yes | |#	> row qt/column
the document leaves out the source's own row	docs/ARCHITECTURE.md	\#^| `app/main.cpp` |#d	< include app/main.cpp controller
the document forgets a header never included	docs/ARCHITECTURE.md	\#^| `settings/` |#s#`core/toolkit.h`, ##	< never settings core/toolkit.h
the document takes Qt beyond Core from a layer	docs/ARCHITECTURE.md	\#^| `platform/` |#s#| yes |#| no |#	< qt-beyond-core platform
the graph leaves out an arrow the table allows	docs/ARCHITECTURE.md	\#^  store --> core$#d	< arrow store -> core
the graph draws an arrow the table forbids	docs/ARCHITECTURE.md	s#^  settings --> core$#&\n  settings --> memofile#	> arrow settings -> memofile
the document has no layer table	docs/ARCHITECTURE.md	s#^| from | may include#| layer | may include#	no layer table
the script lets a row include one layer more	scripts/check-layers.sh	s#^  \[store\]="core"#  [store]="textfile core"#	< include store textfile
the script forgets a header never included	scripts/check-layers.sh	s#\[settings\]="core/toolkit.h core/event_handlers.h"#[settings]="core/toolkit.h"#	> never settings core/event_handlers.h
the script takes Qt beyond Core from a layer	scripts/check-layers.sh	s#^qt_gui_layers=" platform qt app "#qt_gui_layers=" platform app "#	> qt-beyond-core qt
PLANTS

# A room for the column text engine, added in the script's table, the
# document's table and its graph (unless they hold it already): it may
# include itself, core/ and the layout table.
add_room() {
  fresh_copy
  local script=$work/tree/scripts/check-layers.sh document=$work/tree/docs/ARCHITECTURE.md
  grep -q '^  \[qt/column\]=' "$script" ||
    sed -i 's#^  \[qt\]="platform window core"$#&\n  [qt/column]="core window/strip_layout.h"#' "$script"
  grep -q '^| `qt/column/` |' "$document" ||
    sed -i -e 's#^| `qt/` |.*#&\n| `qt/column/` | `core/`, `window/strip_layout.h` | | yes | the column text engine |#' \
      -e 's#^  qt --> core$#&\n  qt_column["qt/column/"] --> core\n  qt_column --> strip_layout["window/strip_layout.h"]#' \
      "$document"
  mkdir -p "$work/tree/src/qt/column"
  printf '%s\n' '// SPDX-License-Identifier: MIT' '#pragma once' '#include <QWidget>' \
    '#include "core/twips.h"' '#include "window/strip_layout.h"' >"$work/tree/src/qt/column/planted.h"
  printf '%s\n' '// SPDX-License-Identifier: MIT' '#include "qt/column/planted.h"' '#include "planted.h"' \
    >"$work/tree/src/qt/column/planted.cpp"
  echo '#include "qt/column/planted.h"' >>"$work/tree/src/qt/main_window.cpp"
}
add_room
run_check || { echo "the room added as the document says fails:"; cat "$work/out"; failed=1; }
while IFS='|' read -r name line; do
  add_room
  printf '%s\n' "$line" >>"$work/tree/src/qt/column/planted.cpp"
  if run_check; then
    echo "not refused: $name ($line)"
    failed=1
  elif ! grep -q '^qt/column/planted.cpp:' "$work/out"; then
    echo "refused, but without naming qt/column/planted.cpp: $name"; cat "$work/out"
    failed=1
  fi
done <<'PLANTS'
the room includes the layer around it|#include "qt/main_window.h"
the room includes a header of the layout's layer other than the table|#include "window/resize_pass.h"
the room includes the platform|#include "platform/strip_frame.h"
the room includes the logic above core|#include "store/slot_store.h"
PLANTS
exit "$failed"
