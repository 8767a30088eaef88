#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source of src/ includes what its layer may not: a header of a
# layer the table below does not list for it, or, in a layer of the logic,
# any Qt header outside Qt Core, in whatever spelling (<QColor>, <qcolor.h>,
# <QtGui/QColor>, <QtGui>). A source outside the layers' folders, an include
# of a folder that is no layer, or a row of the table naming no folder or
# file of src/ fails too. It fails as well when the table differs from the
# one docs/ARCHITECTURE.md shows, or from the graph drawn there, so that the
# document always says what is checked here.
# Usage: scripts/check-layers.sh [SRC-FOLDER [QT-HEADERS-FOLDER [DOCUMENT]]]
#   default: the src/ beside this script, the folder qtpaths6 names, and the
#   docs/ARCHITECTURE.md beside this script
set -euo pipefail

# What each layer may include besides itself: whole layers, or single
# headers ("window/strip_layout.h"). A room, a folder inside a layer's folder
# ("qt/column"), is a layer of its own with a row of its own: its sources
# include only themselves and what its row lists, while the layer around it
# may include it as its own. A room uses Qt as the layer around it does.
declare -A may_include=(
  [core]=""
  [textfile]="core"
  [window]="core"
  [store]="core"
  [memofile]="store textfile core"
  [settings]="textfile core"
  [recovery]="memofile store textfile core"
  [controller]="settings recovery memofile store window core"
  [platform]=""
  [qt]="platform window core"
  [qt/column]="core window/strip_layout.h"
  [app]="qt core"
)
# The one source of the program's start that builds the controller.
declare -A may_include_file=(
  [app/main.cpp]="controller"
)
# Headers a layer may not include although their layer is listed for it: the
# settings file is read and written without a window, so the settings layer
# never sees the toolkit or the handlers.
declare -A may_not_include=(
  [settings]="core/toolkit.h core/event_handlers.h"
)
# The layers that may use Qt beyond Qt Core (and the rooms inside them).
qt_gui_layers=" platform qt app "

here=$(cd "$(dirname "$0")" && pwd)
src=${1:-"$here/../src"}
qt_headers=${2:-$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)}
document=$(realpath "${3:-"$here/../docs/ARCHITECTURE.md"}")
[ -d "$qt_headers/QtCore" ] || { echo "no Qt headers in $qt_headers" >&2; exit 2; }
[ -f "$document" ] || { echo "no document $document" >&2; exit 2; }
cd "$src"

# The table as lines a sorted diff can compare: each row, what it may
# include, what it may never include, whether it uses Qt beyond Qt Core, and
# an arrow for each layer or header it may include (the graph it allows).
uses_qt_gui() { case $qt_gui_layers in *" ${1%%/*} "*) return 0 ;; esac; return 1; }
table_lines() {
  local row word
  for row in "${!may_include[@]}" "${!may_include_file[@]}"; do
    echo "row $row"
    for word in ${may_include[$row]-${may_include_file[$row]}}; do
      echo "include $row $word"
      echo "arrow $row -> $word"
    done
    if [ -n "${may_include[$row]+set}" ] && uses_qt_gui "$row"; then echo "qt-beyond-core $row"; fi
  done
  for row in "${!may_not_include[@]}"; do
    for word in ${may_not_include[$row]}; do echo "never $row $word"; done
  done
}

broken=0
script_table=$(table_lines | LC_ALL=C sort)
if ! document_table=$(LC_ALL=C awk -f "$here/layer-table-in-document.awk" "$document"); then
  echo "$document: $document_table"
  broken=1
elif document_table=$(echo "$document_table" | LC_ALL=C sort); [ "$script_table" != "$document_table" ]; then
  echo "$document: its layer table or graph differs from the table of ${0##*/}"
  echo "  (< only in ${0##*/}, > only in the document):"
  diff <(echo "$script_table") <(echo "$document_table") | sed -n 's/^[<>]/  &/p' || true
  broken=1
fi

# Every row names a folder or a source of src/.
for row in "${!may_include[@]}" "${!may_include_file[@]}" "${!may_not_include[@]}"; do
  [ -e "$row" ] || { echo "$row: a row of the layer table, but src/ has no $row"; broken=1; }
done

# A header name (either spelling) that is Qt's but not Qt Core's.
declare -A non_core_qt
for module in "$qt_headers"/Qt*; do
  [ -d "$module" ] && [ "${module##*/}" != QtCore ] || continue
  non_core_qt[${module##*/}]=1
  for header in "$module"/*; do non_core_qt[${header##*/}]=1; done
done
for header in "$qt_headers"/QtCore/*; do unset 'non_core_qt[${header##*/}]'; done

# The layer of a path of src/ (a source, or an include's target), into
# found_layer: the longest folder of the table that holds it, so a room
# before the layer around it; empty when no layer holds it.
layer_of() {
  local folder=$1
  found_layer=""
  while [ "${folder%/*}" != "$folder" ]; do
    folder=${folder%/*}
    [ -n "${may_include[$folder]+set}" ] && { found_layer=$folder; return 0; }
  done
  return 0
}

allowed() {  # allowed FILE OWN-LAYER TARGET-LAYER TARGET
  local word
  [ "$3" = "$2" ] && return 0
  case $3 in "$2"/*) return 0 ;; esac  # a room of its own layer
  for word in ${may_include[$2]} ${may_include_file[$1]:-}; do
    [ "$word" = "$3" ] || [ "$word" = "$4" ] && return 0
  done
  return 1
}

while IFS= read -r file; do
  file=${file#./}
  layer_of "$file"
  own=$found_layer
  if [ -z "$own" ]; then
    echo "$file: not in a layer's folder (${!may_include[*]})"
    broken=1
    continue
  fi
  while IFS=: read -r line kind target; do
    if [ "$kind" = angle ]; then
      uses_qt_gui "$own" && continue
      if [ -n "${non_core_qt[${target%%/*}]+set}" ] || [ -n "${non_core_qt[$target]+set}" ]; then
        echo "$file:$line: $own/ includes <$target>, a Qt header outside Qt Core"
        broken=1
      fi
      continue
    fi
    case $target in
      */*) layer_of "$target"; layer=$found_layer ;;
      *) continue ;;  # a header beside the source, of its own layer
    esac
    if [ -z "$layer" ]; then
      echo "$file:$line: includes \"$target\", which is in no layer"
      broken=1
    elif ! allowed "$file" "$own" "$layer" "$target"; then
      echo "$file:$line: $own/ includes \"$target\" from $layer/, which it may not"
      broken=1
    else
      case " ${may_not_include[$own]:-} " in *" $target "*)
        echo "$file:$line: $own/ includes \"$target\", which it may not"
        broken=1 ;;
      esac
    fi
  done < <(awk '
    match($0, /^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"/) {
      s = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", s); sub(/"$/, "", s)
      print NR ":quote:" s; next
    }
    match($0, /^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]*>/) {
      s = substr($0, RSTART, RLENGTH); sub(/^[^<]*</, "", s); sub(/>$/, "", s)
      print NR ":angle:" s
    }' "$file")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$broken" -ne 0 ]; then
  while IFS= read -r layer; do
    echo "  $layer/ may include: $layer ${may_include[$layer]}"
  done < <(printf '%s\n' "${!may_include[@]}" | LC_ALL=C sort)
  exit 1
fi
