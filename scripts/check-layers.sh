#!/usr/bin/env bash
# Fails when a source of src/ includes a header of a layer above its own.
# Each folder of src/ is one layer; the list runs from the lowest floor up,
# and a layer may include its own headers and those of the floors below it
# (docs/ARCHITECTURE.md draws them). A source outside these folders, or an
# include of a folder that is no layer, fails too.
# Usage: scripts/check-layers.sh [SRC-FOLDER]   (default: the src/ beside this script)
set -euo pipefail

layers=(core textfile strip store memofile settings controller qt)

src=${1:-"$(dirname "$0")/../src"}
cd "$src"
declare -A floor
for i in "${!layers[@]}"; do floor[${layers[$i]}]=$i; done

broken=0
while IFS= read -r file; do
  file=${file#./}
  own=${file%%/*}
  if [ -z "${floor[$own]+set}" ] || [ "$own" = "$file" ]; then
    echo "$file: not in a layer's folder (${layers[*]})"
    broken=1
    continue
  fi
  while IFS=: read -r line target; do
    case $target in
      */*) layer=${target%%/*} ;;
      *) continue ;;  # a header beside the source, of its own layer
    esac
    if [ -z "${floor[$layer]+set}" ]; then
      echo "$file:$line: includes \"$target\", which is in no layer"
      broken=1
    elif [ "${floor[$layer]}" -gt "${floor[$own]}" ]; then
      echo "$file:$line: $own/ includes \"$target\" from $layer/, a layer above it"
      broken=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p;t;s/.*//p' "$file" |
           awk 'NF {print NR ":" $0}')
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$broken" -ne 0 ]; then
  echo "layers, lowest first: ${layers[*]}"
  exit 1
fi
