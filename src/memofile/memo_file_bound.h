// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

namespace memofile {

// A larger memo file is refused as one that cannot be read. Fifty typed
// snippets take kilobytes, so 256 MB is far beyond any memo; reading that
// much takes about a gigabyte at most (the bytes of the longest line and the
// slots' texts at two bytes a character).
inline constexpr qint64 kMostMemoFileBytes = qint64(256) * 1024 * 1024;

}  // namespace memofile
