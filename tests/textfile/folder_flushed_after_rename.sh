#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# After a write renames its new file over the old one, the folder is flushed
# too: a power cut after the write returned then keeps the new file, not only
# its bytes. Watched with strace on the writer's own test of one write.
# Usage: folder_flushed_after_rename.sh PATH-TO-test_text_file_writer
set -euo pipefail
command -v strace >/dev/null || { echo "strace is missing (scripts/deps.sh test installs it)" >&2; exit 1; }
log=$(mktemp)
trap 'rm -f "$log"' EXIT
QT_QPA_PLATFORM=offscreen strace -f -y -e trace=renameat,renameat2,rename,fsync -o "$log" \
  "$1" writesLinesWithCrLfAndNoMark >/dev/null
# The write's rename, then an fsync of a folder: a path that is no file name
# ending in the written file's.
awk '
  /rename/ && /new\.txt/ { renamed = 1; next }
  renamed && /fsync\(/ && !/new\.txt/ && !/norbea-/ { flushed = 1 }
  END { exit !(renamed && flushed) }
' "$log" || { cat "$log" >&2; echo "FAIL: no folder was flushed after the rename" >&2; exit 1; }
echo "PASS folder_flushed_after_rename"
