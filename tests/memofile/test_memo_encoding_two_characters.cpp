// SPDX-License-Identifier: MIT
#include <QtTest>
#include <vector>

#include "memofile/memo_encoding.h"
#include "support/cp932_reference.h"

// Every text of two characters of code page 932, as Windows and the strip
// write it, on a line with CR LF: about 2 % of them are valid UTF-8 as well,
// and the choice of encoding keeps all but the few of one shape in code page
// 932. Those few are a double-byte character followed by a half-width kana
// (or another single byte beyond ASCII), the three bytes of one UTF-8
// character the code page holds: 濶ｯ is the UTF-8 of 良. Fifty-six million
// texts: labelled slow, as under the sanitizers it takes many minutes.
class TestMemoEncodingTwoCharacters : public QObject {
    Q_OBJECT

private slots:
    void onlyOneShapeReadsAsUtf8() {
        const Cp932Reference table = Cp932Reference::read();
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        // Each character the code page holds, in the bytes Windows writes for
        // it; not the control characters nor the private use area.
        std::vector<QByteArray> characters;
        for (auto it = table.decoded.cbegin(); it != table.decoded.cend(); ++it) {
            const char16_t ch = it.value();
            if (ch < 0x20 || ch == 0x7F || (ch >= 0x80 && ch < 0xA0) ||
                (ch >= 0xE000 && ch <= 0xF8FF))
                continue;
            if (table.written.value(ch) == it.key())
                characters.push_back(it.key());
        }
        qlonglong texts = 0, validUtf8 = 0, readAsUtf8 = 0;
        QStringList otherShape;
        QByteArray bytes;
        for (const QByteArray& first : characters)
            for (const QByteArray& second : characters) {
                bytes = first;
                bytes += second;
                bytes += "\r\n";
                ++texts;
                validUtf8 += isValidUtf8(bytes);
                if (memoEncodingOf(bytes) == MemoEncoding::CodePage932)
                    continue;
                ++readAsUtf8;
                const bool shape = first.size() == 2 && second.size() == 1 &&
                                   (static_cast<unsigned char>(second[0]) & 0x80);
                if (!shape && otherShape.size() < 20)
                    otherShape << QString::fromLatin1(bytes.toHex(' '));
            }
        qInfo("%lld characters, %lld texts of two, %lld of them valid UTF-8, %lld read as UTF-8",
              qlonglong(characters.size()), texts, validUtf8, readAsUtf8);
        QVERIFY2(otherShape.isEmpty(), qPrintable(otherShape.join(u',')));
    }
};

QTEST_GUILESS_MAIN(TestMemoEncodingTwoCharacters)
#include "test_memo_encoding_two_characters.moc"
