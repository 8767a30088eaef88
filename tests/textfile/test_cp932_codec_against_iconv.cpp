// SPDX-License-Identifier: MIT
#include <QtTest>

#include "support/iconv_cp932_codec.h"
#include "textfile/codec.h"

// The table-driven codec against the earlier one, glibc's iconv with its
// fix-ups for what Windows does otherwise: every sequence of one and two
// bytes, and every UTF-16 unit and a surrogate pair, converts the same both
// ways. Any difference is listed with both results.
class TestCp932CodecAgainstIconv : public QObject {
    Q_OBJECT

    static QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }
    static QString unitsOf(const QString& text) {
        QStringList units;
        for (QChar c : text) units << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QChar(u'0'));
        return units.join(u' ');
    }
    static void verifyNone(const QStringList& differences) {
        QVERIFY2(differences.isEmpty(),
                 qPrintable(QString::number(differences.size()) + QStringLiteral(" differ: ") +
                            differences.mid(0, 30).join(QStringLiteral("; "))));
    }

private slots:
    void everyOneAndTwoByteSequenceDecodesAsWithIconv() {
        QStringList differences;
        for (int first = 0; first < 0x100; ++first) {
            for (int second = -1; second < 0x100; ++second) {
                QByteArray bytes(1, char(first));
                if (second >= 0)
                    bytes += char(second);
                const QString now = cp932Codec().decode(bytes);
                const QString before = iconvCp932Codec().decode(bytes);
                if (now != before)
                    differences << hexOf(bytes) + QStringLiteral(": ") + unitsOf(now) +
                                       QStringLiteral(", iconv ") + unitsOf(before);
            }
        }
        verifyNone(differences);
    }

    void everyUtf16UnitEncodesAsWithIconv() {
        QStringList differences;
        for (int u = 0; u <= 0xFFFF; ++u) {
            const QChar ch{char16_t(u)};
            const QByteArray now = cp932Codec().encode(QStringView(&ch, 1));
            const QByteArray before = iconvCp932Codec().encode(QStringView(&ch, 1));
            if (now != before)
                differences << unitsOf(QString(ch)) + QStringLiteral(": ") + hexOf(now) +
                                   QStringLiteral(", iconv ") + hexOf(before);
        }
        verifyNone(differences);
        const QString pair = QStringLiteral("\U0001F600");
        QCOMPARE(cp932Codec().encode(pair), iconvCp932Codec().encode(pair));
    }

    // Long mixed input: both codecs agree on a whole text as on its pieces.
    void longMixedTextConvertsAsWithIconv() {
        QByteArray bytes;
        quint32 random = 7;
        while (bytes.size() < 300000) {
            random = random * 1103515245u + 12345u;
            bytes += char(random >> 16);
        }
        const QString text = iconvCp932Codec().decode(bytes);
        QCOMPARE(cp932Codec().decode(bytes), text);
        QCOMPARE(cp932Codec().encode(text), iconvCp932Codec().encode(text));
        const QString utf16(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
        QCOMPARE(hexOf(cp932Codec().encode(utf16)), hexOf(iconvCp932Codec().encode(utf16)));
    }
};

QTEST_GUILESS_MAIN(TestCp932CodecAgainstIconv)
#include "test_cp932_codec_against_iconv.moc"
