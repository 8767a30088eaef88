// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// The settings file as bytes: the keys in code page 932, CR LF line ends.
namespace key {
inline const QByteArray File = QByteArray::fromHex("83 74 83 40 83 43 83 8B");  // ファイル
inline const QByteArray Front = QByteArray::fromHex("91 4F");                   // 前
inline const QByteArray Top = QByteArray::fromHex("8F E3 88 CA 92 75");         // 上位置
inline const QByteArray Left = QByteArray::fromHex("8D B6 88 CA 92 75");        // 左位置
inline const QByteArray Height = QByteArray::fromHex("8D 82 82 B3");            // 高さ
inline const QByteArray Width = QByteArray::fromHex("95 9D");                   // 幅
}  // namespace key

inline QByteArray line(const QByteArray& k, const QByteArray& value) {
    return k + ',' + value + "\r\n";
}

// The whole file for a memo file C:\memo\a.txt, on top, 1200 from the top,
// 960 from the left, 720 high and 13725 wide.
inline const QByteArray kExampleFile =
    line(key::File, "C:\\memo\\a.txt") + line(key::Front, " 1 ") + line(key::Top, " 1200 ") +
    line(key::Left, " 960 ") + line(key::Height, " 720 ") + line(key::Width, " 13725 ");
