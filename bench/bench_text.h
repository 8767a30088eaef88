// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace bench {

// Mixed Japanese and ASCII with a line break (CR LF) every few dozen
// characters, about `bytes` bytes once encoded in code page 932; `variant`
// picks one of many such texts.
inline QString mixedText(qsizetype bytes, quint32 variant) {
    static const QString pieces[] = {
        QStringLiteral("吾輩は猫である。"),
        QStringLiteral("名前はまだ無い。"),
        QStringLiteral("The quick brown fox "),
        QStringLiteral("C:\\表\\ソフト\\"),
        QStringLiteral("ｶﾀｶﾅ ~ "),
        QStringLiteral("①②③"),
        QStringLiteral("\r\n"),
        QStringLiteral("jumps over 12345 "),
        QStringLiteral("\r\n\r\n"),
        QStringLiteral("どこで生れたかとんと見当がつかぬ。"),
    };
    constexpr int kPieces = sizeof pieces / sizeof pieces[0];
    QString text;
    text.reserve(bytes);
    qsizetype encoded = 0;
    while (encoded < bytes) {
        variant = variant * 1103515245u + 12345u;
        const QString& piece = pieces[(variant >> 16) % kPieces];
        text += piece;
        for (QChar c : piece)
            encoded +=
                c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) ? 1 : 2;
    }
    return text;
}

// Hexadecimal digits, as in a hash: nowhere a point to break a line.
inline QString hexLine(qsizetype length) {
    QString s(length, Qt::Uninitialized);
    quint32 v = 1;
    for (qsizetype i = 0; i < length; ++i) {
        v = v * 1103515245u + 12345u;
        s[i] = QLatin1Char("0123456789abcdef"[(v >> 16) & 15]);
    }
    return s;
}

// Words of two to nine letters with single spaces between them.
inline QString words(qsizetype length) {
    QString s;
    s.reserve(length);
    quint32 v = 7;
    while (s.size() < length) {
        v = v * 1103515245u + 12345u;
        const int letters = 2 + int((v >> 16) % 8);
        for (int i = 0; i < letters && s.size() < length; ++i) {
            v = v * 1103515245u + 12345u;
            s += QLatin1Char(char('a' + (v >> 16) % 26));
        }
        if (s.size() < length)
            s += QLatin1Char(' ');
    }
    return s;
}

// ASCII prose: words of two to nine letters, a line break (CR LF) after
// about every seventy characters, `length` units in all.
inline QString asciiText(qsizetype length) {
    QString s = words(length);
    for (qsizetype i = 70; i + 2 <= s.size(); i += 72) {
        s[i] = QLatin1Char('\r');
        s[i + 1] = QLatin1Char('\n');
    }
    return s;
}

}  // namespace bench
