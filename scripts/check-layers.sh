#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source of src/ includes what its layer may not: a header of a
# layer the table below does not list for it (docs/ARCHITECTURE.md draws the
# same table), or, below the Qt floor, any Qt header outside Qt Core, in
# whatever spelling (<QColor>, <qcolor.h>, <QtGui/QColor>, <QtGui>). A source
# outside the layers' folders, or an include of a folder that is no layer,
# fails too.
# Usage: scripts/check-layers.sh [SRC-FOLDER [QT-HEADERS-FOLDER]]
#   default: the src/ beside this script, and the folder qtpaths6 names
set -euo pipefail

# What each layer may include besides itself.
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
# The floors that may use Qt beyond Qt Core.
qt_gui_layers=" platform qt app "

src=${1:-"$(dirname "$0")/../src"}
qt_headers=${2:-$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)}
[ -d "$qt_headers/QtCore" ] || { echo "no Qt headers in $qt_headers" >&2; exit 2; }
cd "$src"

# A header name (either spelling) that is Qt's but not Qt Core's.
declare -A non_core_qt
for module in "$qt_headers"/Qt*; do
  [ -d "$module" ] && [ "${module##*/}" != QtCore ] || continue
  non_core_qt[${module##*/}]=1
  for header in "$module"/*; do non_core_qt[${header##*/}]=1; done
done
for header in "$qt_headers"/QtCore/*; do unset 'non_core_qt[${header##*/}]'; done

allowed() {  # allowed FILE OWN-LAYER TARGET-LAYER
  local word
  [ "$3" = "$2" ] && return 0
  for word in ${may_include[$2]} ${may_include_file[$1]:-}; do
    [ "$word" = "$3" ] && return 0
  done
  return 1
}

broken=0
while IFS= read -r file; do
  file=${file#./}
  own=${file%%/*}
  if [ -z "${may_include[$own]+set}" ] || [ "$own" = "$file" ]; then
    echo "$file: not in a layer's folder (${!may_include[*]})"
    broken=1
    continue
  fi
  while IFS=: read -r line kind target; do
    if [ "$kind" = angle ]; then
      case $qt_gui_layers in *" $own "*) continue ;; esac
      if [ -n "${non_core_qt[${target%%/*}]+set}" ] || [ -n "${non_core_qt[$target]+set}" ]; then
        echo "$file:$line: $own/ includes <$target>, a Qt header outside Qt Core"
        broken=1
      fi
      continue
    fi
    case $target in
      */*) layer=${target%%/*} ;;
      *) continue ;;  # a header beside the source, of its own layer
    esac
    if [ -z "${may_include[$layer]+set}" ]; then
      echo "$file:$line: includes \"$target\", which is in no layer"
      broken=1
    elif ! allowed "$file" "$own" "$layer"; then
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
  for layer in core textfile window store memofile recovery settings controller platform qt app; do
    echo "  $layer/ may include: $layer ${may_include[$layer]}"
  done
  exit 1
fi
