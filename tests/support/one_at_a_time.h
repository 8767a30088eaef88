// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "textfile/codec.h"

// The code page 932 codec run on one character at a time: what a long text
// must convert to, whatever blocks or runs the codec takes it in.

// The bytes of each unit, or surrogate pair, by itself.
inline QByteArray cp932EncodedUnitByUnit(const QString& text) {
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        bytes += cp932Codec().encode(QStringView(text).sliced(i, n));
        i += n;
    }
    return bytes;
}

// The reading of each character by itself: a lead byte with a trail byte,
// or one byte.
inline QString cp932DecodedCharacterByCharacter(const QByteArray& bytes) {
    const auto isLead = [](unsigned char b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; };
    const auto isTrail = [](unsigned char b) {
        return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    };
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const qsizetype n = b <= 0xFC && isLead(b) && i + 1 < bytes.size() &&
                                    isTrail(static_cast<unsigned char>(bytes[i + 1]))
                                ? 2
                                : 1;
        text += cp932Codec().decode(bytes.sliced(i, n));
        i += n;
    }
    return text;
}
