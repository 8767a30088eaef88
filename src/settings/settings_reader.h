// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/int16.h"

namespace settings {

// The six keys of the settings file, in the order the file is written.
enum class SettingsKey { MemoPath, OnTopSwitch, Top, Left, Height, Width };

// One pair of the settings file as read: its key and its value, read as that
// key reads it. Only the member of the key's kind is set.
struct SettingsPair {
    SettingsKey key = SettingsKey::MemoPath;
    QString memoPath;   // "ファイル": the memo file to reload, the value's text
    Int16 onTopSwitch;  // "前": 1 on top, -1 normal, or what the file holds
    // "上位置", "左位置", "高さ", "幅": twips, as a 32-bit float holds them. A
    // top or left without a number reads as 0; a height or width without
    // one is nothing, for whoever applies it to decide.
    std::optional<double> twips;

    bool operator==(const SettingsPair&) const = default;
};

// The pairs of a settings file's text in file order, a pair whose key is none
// of the six passed over. The reading ends at the end of the text or at the
// first pair that cannot be read: a key without a value, a "前" that gives no
// 16-bit integer, a number beyond a 32-bit float; the pairs before it are
// given, that one and those after it are not. Never throws.
std::vector<SettingsPair> readSettingsText(const QString& text);

// The same reading of the settings file at `path`. No file, one that cannot be
// read or one larger than a settings file can be gives no pairs. Never throws.
std::vector<SettingsPair> readSettings(const QString& path);

}  // namespace settings
