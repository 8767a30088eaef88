// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

#include "core/int16.h"
#include "core/toolkit.h"

namespace settings {

// What the settings file gave, as far as it was read: each value is there
// when a pair of its key was read, the last such pair standing.
struct StoredSettings {
    std::optional<QString> memoPath;      // "ファイル": the memo file to reload
    std::optional<Int16> onTopSwitch;     // "前": 1 on top, -1 normal, or what the file holds
    std::optional<double> top, left;      // "上位置", "左位置": twips
    std::optional<double> height, width;  // "高さ", "幅": twips
};

// Reads the settings file at `path`: its pairs in file order, a pair whose
// key is none of the six passed over. Each of the window's values is set on
// `window` as soon as it is read, as a 32-bit float (a height or a width runs
// the resize pass at once), and is in the result once the window took it. A
// width or height without a number, or a width too narrow for the button
// row, gives way to the size the window had before the reading.
// The reading ends at the end of the file or at the first failure: a key
// without a value, a "前" that gives no 16-bit integer, a number beyond a
// 32-bit float, a value the window refuses; the pairs after it are not read,
// what was read before stays. No file, or one that cannot be read, gives
// nothing. Never throws.
StoredSettings readSettings(const QString& path, WindowFrame& window);

}  // namespace settings
