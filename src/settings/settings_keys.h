// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>

// The settings file's keys, in the order the file is written and a key is
// compared when it is read.
namespace settings {

inline constexpr QStringView kKeyFile = u"ファイル";
inline constexpr QStringView kKeyFront = u"前";
inline constexpr QStringView kKeyTop = u"上位置";
inline constexpr QStringView kKeyLeft = u"左位置";
inline constexpr QStringView kKeyHeight = u"高さ";
inline constexpr QStringView kKeyWidth = u"幅";

}  // namespace settings
