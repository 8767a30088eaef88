#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file (C++, shell, Python, awk, CMake) does not say its
# licence in an SPDX line at its top: the first line, or the second after a
# "#!" line.
# Usage: scripts/check-licence.sh [SOURCE-TREE]   (default: the tree of this script)
set -euo pipefail
cd "${1:-"$(dirname "$0")/.."}"

missing=0
while IFS= read -r -d '' file; do
  first=$(head -n 1 "$file")
  case $first in '#!'*) top=$(sed -n 2p "$file") ;; *) top=$first ;; esac
  case $top in
    '// SPDX-License-Identifier: MIT' | '# SPDX-License-Identifier: MIT') ;;
    *) echo "${file#./}: no SPDX licence line at the top"; missing=1 ;;
  esac
done < <(find . \( -path ./build -o -path ./.git -o -path ./tests/data -o -path ./fuzz/corpus \) -prune -o \
              -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.py' -o -name '*.awk' \
                         -o -name CMakeLists.txt \) -print0)
exit "$missing"
