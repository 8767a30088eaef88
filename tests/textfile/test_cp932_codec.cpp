// SPDX-License-Identifier: MIT
#include <QtTest>

#include "support/cp932_reference.h"
#include "support/one_at_a_time.h"
#include "support/utf16_units.h"
#include "textfile/codec.h"
#include "textfile/cp932_byte_blocks.h"

// The code page 932 codec against bytes and characters written out by hand
// and against Microsoft's table of the code page: Windows' mapping, its five
// single bytes that glibc lacks, its best fits, the stand-ins for what has no
// mapping, and that a text converted in one go equals the same text converted
// piece by piece.
class TestCp932Codec : public QObject {
    Q_OBJECT

    static const TextCodec& codec() { return cp932Codec(); }

    static QString hexOf(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ')); }

    static QString nameOf(char32_t ch) {
        return QStringLiteral("U+%1").arg(uint(ch), 4, 16, QLatin1Char('0')).toUpper();
    }

    // Read once: the data functions and the tests share it.
    static const Cp932Reference& reference() {
        static const Cp932Reference table = Cp932Reference::read();
        return table;
    }

    static QByteArray asciiRun(qsizetype length) {
        QByteArray run;
        for (qsizetype i = 0; i < length; ++i) run += char(0x20 + (i * 7) % 0x5F);
        return run;
    }

private slots:
    void decodes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ascii, 5C backslash, 7E tilde")
            << QByteArray::fromHex("41 62 20 5C 7E 7F") << QStringLiteral("Ab \\~\x7f");
        QTest::newRow("NUL and control bytes")
            << QByteArray::fromHex("00 09 0A 1B") << units(u"\0\t\n\x1b");
        QTest::newRow("half-width katakana")
            << QByteArray::fromHex("B1 DF A1") << QStringLiteral("\uFF71\uFF9F\uFF61");
        QTest::newRow("hiragana and katakana")
            << QByteArray::fromHex("82 A0 82 F1 83 5C") << QStringLiteral("あんソ");
        QTest::newRow("kanji") << QByteArray::fromHex("8A BF 8E 9A") << QStringLiteral("漢字");
        QTest::newRow("trail byte 5C: 表")
            << QByteArray::fromHex("95 5C 68 5C 66") << QStringLiteral("表h\\f");
        QTest::newRow("full-width backslash h f")
            << QByteArray::fromHex("81 5F 82 88 81 5F 82 86") << QStringLiteral("＼ｈ＼ｆ");
        QTest::newRow("NEC row 13, IBM extension") << QByteArray::fromHex("87 40 87 90 FA 40 ED 40")
                                                   << QStringLiteral("\u2460\u2252\u2170\u7E8A");
        QTest::newRow("user-defined area")
            << QByteArray::fromHex("F0 40 F9 FC") << QStringLiteral("\uE000\uE757");
        QTest::newRow("the five Windows-only bytes")
            << QByteArray::fromHex("80 A0 FD FE FF")
            << QStringLiteral("\u0080\uF8F0\uF8F1\uF8F2\uF8F3");
        QTest::newRow("Windows-only bytes between text")
            << QByteArray::fromHex("41 80 82 A0 FF 42") << QStringLiteral("A\u0080あ\uF8F3B");
        QTest::newRow("unmapped pair is one default character")
            << QByteArray::fromHex("41 85 40 42") << QStringLiteral("A・B");
        QTest::newRow("unmapped pairs in a row")
            << QByteArray::fromHex("85 40 EF FC 86 9F") << QStringLiteral("・・・");
        QTest::newRow("lead byte before a non-trail byte") << QByteArray::fromHex("81 20 81 7F 41")
                                                           << QStringLiteral(
                                                                  "・ ・\x7f"
                                                                  "A");
        QTest::newRow("lead byte before a Windows-only byte")
            << QByteArray::fromHex("81 FD") << QStringLiteral("・\uF8F1");
        QTest::newRow("lead byte before a line end")
            << QByteArray::fromHex("E0 0D 0A") << QStringLiteral("・\r\n");
        QTest::newRow("lead byte at the end")
            << QByteArray::fromHex("41 81") << QStringLiteral("A・");
        QTest::newRow("lone last lead byte FC")
            << QByteArray::fromHex("FC") << QStringLiteral("・");
        QTest::newRow("good text after bad bytes goes on")
            << QByteArray::fromHex("85 40 82 A0 82 A2 81 20 82 A4")
            << QStringLiteral("・あい・ う");
    }
    void decodes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(codec().decode(bytes), text);
    }

    void encodes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ascii, backslash, tilde")
            << QStringLiteral("Ab \\~") << QByteArray::fromHex("41 62 20 5C 7E");
        QTest::newRow("NUL") << units(u"a\0b") << QByteArray::fromHex("61 00 62");
        QTest::newRow("kana and kanji") << QStringLiteral("あソ\uFF71漢字表")
                                        << QByteArray::fromHex("82 A0 83 5C B1 8A BF 8E 9A 95 5C");
        QTest::newRow("user-defined area and the default character")
            << QStringLiteral("\uE000\u30FB") << QByteArray::fromHex("F0 40 81 45");
        QTest::newRow("the five Windows-only characters")
            << QStringLiteral("\u0080\uF8F0\uF8F1\uF8F2\uF8F3")
            << QByteArray::fromHex("80 A0 FD FE FF");
        QTest::newRow("what glibc alone maps is ?, best fits it shares stay")
            << QStringLiteral("\u301C\u2014\u2016\u2212\u203E\u00A5\u00A2\u00AC")
            << QByteArray::fromHex("3F 3F 3F 3F 3F 5C 81 91 81 CA");
        QTest::newRow("Windows' own forms of the same")
            << QStringLiteral("\uFF5E\u2015\u2225\uFF0D\uFFE3\uFFE5")
            << QByteArray::fromHex("81 60 81 5C 81 61 81 7C 81 50 81 8F");
        QTest::newRow("unencodable BMP characters, one ? each")
            << QStringLiteral("a\u20ACb\u4E02\u0100\uFEFF") << QByteArray("a?b???");
        QTest::newRow("best fits among text")
            << QStringLiteral("caf\u00E9 \u00AB\u00A6\u00BB")
            << QByteArray("cafe ") + QByteArray::fromHex("81 E1 7C 81 E2");
        QTest::newRow("emoji is one ?") << QStringLiteral("x\U0001F600y") << QByteArray("x?y");
        QTest::newRow("emoji in a row")
            << QStringLiteral("\U0001F600\U0001F431あ") << QByteArray::fromHex("3F 3F 82 A0");
        QTest::newRow("lone high surrogate at the end") << units(u"a\xD83D") << QByteArray("a?");
        QTest::newRow("lone high surrogate before a letter") << units(
                                                                    u"\xD83D"
                                                                    u"a")
                                                             << QByteArray("?a");
        QTest::newRow("lone low surrogate")
            << units(u"\xDE00あ") << QByteArray::fromHex("3F 82 A0");
        QTest::newRow("high surrogate before a pair")
            << units(u"\xD83D\xD83D\xDE00") << QByteArray("??");
    }
    void encodes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hexOf(codec().encode(text)), hexOf(bytes));
    }

    // Every best fit of Microsoft's table, and the characters around it that
    // glibc treats otherwise: each alone, and between text on both sides.
    void writesAsWindows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        const Cp932Reference& table = reference();
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        const QVector<char16_t> bestFits = table.bestFitCharacters();
        QCOMPARE(bestFits.size(), 84);  // the table's count, read as the table states it
        for (char16_t ch : bestFits)
            QTest::addRow("best fit %s", qPrintable(nameOf(ch)))
                << QString(QChar(ch)) << table.written.value(ch);
        QTest::newRow("decodable あ, unchanged")
            << QStringLiteral("あ") << QByteArray::fromHex("82 A0");
        QTest::newRow("decodable ≒ of two pairs, as Windows picks")
            << QStringLiteral("\u2252") << QByteArray::fromHex("81 E0");
        QTest::newRow("decodable ⅰ of two pairs, as Windows picks")
            << QStringLiteral("\u2170") << QByteArray::fromHex("FA 40");
        QTest::newRow("U+203E overline, glibc's 7E") << QStringLiteral("\u203E") << QByteArray("?");
        QTest::newRow("U+2014 em dash, glibc's 81 5C")
            << QStringLiteral("\u2014") << QByteArray("?");
        QTest::newRow("U+2016, glibc's 81 61") << QStringLiteral("\u2016") << QByteArray("?");
        QTest::newRow("U+2212, glibc's 81 7C") << QStringLiteral("\u2212") << QByteArray("?");
        QTest::newRow("U+301C, glibc's 81 60") << QStringLiteral("\u301C") << QByteArray("?");
        QTest::newRow("U+20AC euro sign") << QStringLiteral("\u20AC") << QByteArray("?");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") << QByteArray("?");
        QTest::newRow("tag character, which glibc drops")
            << QStringLiteral("\U000E0041") << QByteArray("?");
        QTest::newRow("lone high surrogate") << units(u"\xD83D") << QByteArray("?");
        QTest::newRow("lone low surrogate") << units(u"\xDE00") << QByteArray("?");
        QTest::newRow("U+FFFD replacement character")
            << QStringLiteral("\uFFFD") << QByteArray("?");
    }
    void writesAsWindows() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hexOf(codec().encode(text)), hexOf(bytes));
        QCOMPARE(hexOf(codec().encode(QStringLiteral("a") + text + QStringLiteral("表"))),
                 hexOf("a" + bytes + QByteArray::fromHex("95 5C")));
    }

    // The whole encoding direction against Microsoft's table: a character of
    // its WCTABLE as the table says (every character a byte sequence stands
    // for is among them), any other as one "?"; each alone, and the whole
    // plane in one text.
    void everyCharacterIsWrittenAsTheReferenceTableSays() {
        const Cp932Reference& table = reference();
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        for (char16_t ch : table.decoded)
            QVERIFY2(table.written.contains(ch), qPrintable(nameOf(ch)));
        QString all;
        QByteArray expected;
        QStringList wrong;
        for (int u = 0; u <= 0xFFFF; ++u) {
            const QChar ch{char16_t(u)};
            if (ch.isSurrogate())
                continue;
            const QByteArray bytes = table.written.value(char16_t(u), QByteArray("?"));
            const QByteArray got = codec().encode(QStringView(&ch, 1));
            if (got != bytes)
                wrong << nameOf(u) + QStringLiteral(" as ") + hexOf(got) +
                             QStringLiteral(", not ") + hexOf(bytes);
            all += ch;
            expected += bytes;
        }
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString::number(wrong.size()) + QStringLiteral(" wrong: ") +
                            wrong.mid(0, 20).join(QStringLiteral("; "))));
        QCOMPARE(hexOf(codec().encode(all)), hexOf(expected));
    }

    // The table holds no character beyond the Basic Multilingual Plane: every
    // one is one "?" (glibc alone would drop the tag characters).
    void everyCharacterBeyondThePlaneIsOneQuestionMark() {
        QString all;
        for (char32_t u = 0x10000; u <= 0x10FFFF; ++u) all += QChar::fromUcs4(u);
        const QByteArray bytes = codec().encode(all);
        QCOMPARE(bytes.size(), 0x100000);
        QCOMPARE(bytes.count('?'), 0x100000);
        for (char32_t u = 0xE0000; u <= 0xE007F; ++u) {
            const auto pair = QChar::fromUcs4(u);
            QCOMPARE(codec().encode(QStringView(pair.chars, 2)), QByteArray("?"));
        }
    }

    // Every byte sequence of Microsoft's table reads as the table says.
    void everyByteSequenceReadsAsTheReferenceTableSays() {
        const Cp932Reference& table = reference();
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        QByteArray all;
        QString expected;
        for (auto it = table.decoded.cbegin(); it != table.decoded.cend(); ++it) {
            QCOMPARE(codec().decode(it.key()), QString(QChar(it.value())));
            all += it.key();
            expected += QChar(it.value());
        }
        QCOMPARE(codec().decode(all), expected);
    }

    // Every sequence of one and two bytes, the 65,536 pairs and the 256 bytes
    // alone, reads as the table says: a sequence it lists as its character;
    // a lead byte (one that starts a pair the table lists) with a trail byte
    // after it as one default character U+30FB, and alone, or before a byte
    // that cannot be a trail byte, as U+30FB by itself.
    void everyOneAndTwoByteSequenceReadsAsTheReferenceTableSays() {
        const Cp932Reference& table = reference();
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        bool lead[256] = {};
        for (auto it = table.decoded.cbegin(); it != table.decoded.cend(); ++it)
            if (it.key().size() == 2)
                lead[static_cast<unsigned char>(it.key()[0])] = true;
        const auto isTrail = [](int b) {
            return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
        };
        const auto alone = [&](int b) {
            return lead[b] ? QStringLiteral("・")
                           : QString(QChar(table.decoded.value(QByteArray(1, char(b)))));
        };
        QStringList wrong;
        for (int first = 0; first < 0x100; ++first) {
            for (int second = -1; second < 0x100; ++second) {
                QByteArray bytes(1, char(first));
                QString expected;
                if (second < 0) {
                    QVERIFY(lead[first] || table.decoded.contains(bytes));
                    expected = alone(first);
                } else {
                    bytes += char(second);
                    if (table.decoded.contains(bytes))
                        expected = QChar(table.decoded.value(bytes));
                    else if (lead[first] && isTrail(second))
                        expected = QStringLiteral("・");
                    else
                        expected = alone(first) + alone(second);
                }
                const QString got = codec().decode(bytes);
                if (got != expected)
                    wrong << hexOf(bytes);
            }
        }
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString::number(wrong.size()) + QStringLiteral(" wrong: ") +
                            wrong.mid(0, 20).join(QStringLiteral("; "))));
    }

    // Single bytes that stand for a character: each comes back as itself.
    void everySingleByteRoundTrips() {
        for (int b = 0; b < 256; ++b) {
            const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
            if (lead)
                continue;
            const QByteArray one(1, char(b));
            const QString text = codec().decode(one);
            QCOMPARE(text.size(), 1);
            QVERIFY2(text != QStringLiteral("・"), qPrintable(hexOf(one)));
            QCOMPARE(hexOf(codec().encode(text)), hexOf(one));
        }
    }

    // Every lead and trail byte pair is one character; one with a mapping
    // comes back as bytes of the same character (duplicates such as the NEC
    // and IBM rows share one form), and the whole table decoded in one go
    // equals the pairs decoded one by one.
    void everyDoubleBytePairDecodesToOneStableCharacter() {
        QByteArray all;
        QString oneByOne;
        int mapped = 0;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (lead > 0x9F && lead < 0xE0)
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F)
                    continue;
                const QByteArray pair = QByteArray(1, char(lead)) + char(trail);
                const QString ch = codec().decode(pair);
                QVERIFY2(ch.size() == 1, qPrintable(hexOf(pair)));
                if (ch != QStringLiteral("・")) {
                    ++mapped;
                    QCOMPARE(codec().decode(codec().encode(ch)), ch);
                }
                all += pair;
                oneByOne += ch;
            }
        }
        QCOMPARE(codec().decode(all), oneByOne);
        // Windows-31J: 7915 characters of JIS X 0208 with its NEC and IBM
        // rows, 1880 user-defined ones.
        QVERIFY2(mapped > 9000 && mapped < 10000, qPrintable(QString::number(mapped)));
    }

    // Every BMP character either has a form that decodes to a character of
    // the same form, or is written as one "?"; the whole plane encoded in one
    // go equals the characters encoded one by one.
    void everyBmpCharacterEncodesToAStableFormOrOneQuestionMark() {
        QString all;
        QByteArray oneByOne;
        int encodable = 0;
        for (int u = 1; u <= 0xFFFF; ++u) {
            const QChar ch{char16_t(u)};
            if (ch.isSurrogate())
                continue;
            const QByteArray bytes = codec().encode(QStringView(&ch, 1));
            QVERIFY(bytes.size() == 1 || bytes.size() == 2);
            if (bytes != "?" || u == '?') {
                ++encodable;
                const QString back = codec().decode(bytes);
                QCOMPARE(back.size(), 1);
                QCOMPARE(hexOf(codec().encode(back)), hexOf(bytes));
            }
            all += ch;
            oneByOne += bytes;
        }
        QCOMPARE(hexOf(codec().encode(all)), hexOf(oneByOne));
        QVERIFY2(encodable > 9000 && encodable < 11000, qPrintable(QString::number(encodable)));
    }

    void japaneseTextRoundTripsWhole() {
        const QString text = QStringLiteral(
            "吾輩は猫である。名前はまだ無い。\\path\\to ~tilde ｶﾀｶﾅ ①②Ⅹ ㈱ 髙﨑 \uE000\r\n");
        QString big;
        for (int i = 0; i < 2000; ++i) big += text;
        QCOMPARE(codec().decode(codec().encode(big)), big);
    }

    // Errors spread over a long text: each costs one character and no more,
    // and a best fit among them is written whole.
    void badUnitsAmongLongRunsCostOneCharacterEach() {
        QString text;
        QByteArray expected;
        for (int i = 0; i < 500; ++i) {
            text += QStringLiteral("あいうえお abc");
            text += QChar(i % 2 ? u'\u4E02' : u'\u20AC');  // neither has a form
            text += QStringLiteral("\U0001F600\u00AB");
            expected +=
                QByteArray::fromHex("82 A0 82 A2 82 A4 82 A6 82 A8 20 61 62 63 3F 3F 81 E1");
        }
        QCOMPARE(codec().encode(text), expected);
        QByteArray bytes;
        QString decoded;
        for (int i = 0; i < 500; ++i) {
            bytes += QByteArray::fromHex("82 A0 85 40 41 FF 81 20");
            decoded += QStringLiteral("あ・A\uF8F3・ ");
        }
        QCOMPARE(codec().decode(bytes), decoded);
    }

    // The decoder hands long input to iconv in parts: a text of many parts,
    // double-byte characters, bad pairs and lone lead bytes anywhere among
    // them, decodes as its pieces do one by one.
    void longInputDecodesAsItsPieces() {
        const std::pair<QByteArray, QString> pieces[] = {
            {QByteArray::fromHex("93 FA"), QStringLiteral("日")},
            {QByteArray::fromHex("41"), QStringLiteral("A")},
            {QByteArray::fromHex("85 40"), QStringLiteral("・")},
            {QByteArray::fromHex("FF"), QStringLiteral("\uF8F3")},
            {QByteArray::fromHex("93 20"), QStringLiteral("・ ")},
            {QByteArray::fromHex("B1"), QStringLiteral("ｱ")},
        };
        QByteArray bytes;
        QString expected;
        quint32 random = 1;
        while (bytes.size() < 200000) {
            random = random * 1103515245u + 12345u;
            const auto& [piece, text] = pieces[(random >> 16) % std::size(pieces)];
            bytes += piece;
            expected += text;
        }
        QCOMPARE(codec().decode(bytes), expected);
        QCOMPARE(codec().decode(bytes + QByteArray::fromHex("93")),
                 expected + QStringLiteral("・"));
    }

    // Runs of ASCII go many bytes at a time: a run of every length up to 40,
    // after every offset, ends exactly where the character after it starts,
    // whatever that character is.
    void asciiRunsEndAtTheCharacterAfterThem_data() {
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("a character of two bytes") << QByteArray::fromHex("8A BF");
        QTest::newRow("one with a trail byte in ASCII") << QByteArray::fromHex("95 5C");
        QTest::newRow("half-width katakana") << QByteArray::fromHex("B1");
        QTest::newRow("a Windows-only byte") << QByteArray::fromHex("80");
        QTest::newRow("an unmapped pair") << QByteArray::fromHex("85 40");
        QTest::newRow("a lead byte before ASCII") << QByteArray::fromHex("81 41");
        QTest::newRow("DEL, the last of ASCII") << QByteArray::fromHex("7F");
        QTest::newRow("NUL") << QByteArray::fromHex("00");
        QTest::newRow("the end") << QByteArray();
    }
    void asciiRunsEndAtTheCharacterAfterThem() {
        QFETCH(QByteArray, after);
        for (int offset = 0; offset < 4; ++offset) {
            for (int length = 0; length <= 40; ++length) {
                const QByteArray bytes = QByteArray::fromHex("82 A0").repeated(offset) +
                                         asciiRun(length) + after + asciiRun(length % 19);
                const QString text = cp932DecodedCharacterByCharacter(bytes);
                QCOMPARE(codec().decode(bytes), text);
                QCOMPARE(codec().encode(text), cp932EncodedUnitByUnit(text));
            }
        }
    }

    void asciiRunsInTextEndAtTheUnitAfterThem_data() {
        QTest::addColumn<QString>("after");
        QTest::newRow("kanji") << QStringLiteral("漢");
        QTest::newRow("half-width katakana") << QStringLiteral("\uFF71");
        QTest::newRow("a best fit") << QStringLiteral("\u00E9");
        QTest::newRow("U+0080, the first beyond ASCII") << QStringLiteral("\u0080");
        QTest::newRow("U+0100") << QStringLiteral("\u0100");
        QTest::newRow("U+FF80") << QStringLiteral("\uFF80");
        QTest::newRow("a surrogate pair") << QStringLiteral("\U0001F600");
        QTest::newRow("a lone high surrogate") << units(u"\xD83D");
        QTest::newRow("a lone low surrogate") << units(u"\xDE00");
        QTest::newRow("the end") << QString();
    }
    void asciiRunsInTextEndAtTheUnitAfterThem() {
        QFETCH(QString, after);
        for (int offset = 0; offset < 4; ++offset) {
            for (int length = 0; length <= 40; ++length) {
                const QString text = QStringLiteral("あ").repeated(offset) +
                                     QString::fromLatin1(asciiRun(length)) + after +
                                     QString::fromLatin1(asciiRun(length % 19));
                QCOMPARE(codec().encode(text), cp932EncodedUnitByUnit(text));
            }
        }
    }

    // Text outside ASCII goes through the table eight units at a time up to
    // a surrogate, which is written on its own: a surrogate at every place
    // of such a block, after every offset, in text whose characters change
    // between one and two bytes, is written as each unit alone is.
    void unitsThroughTheTableEndAtASurrogate_data() {
        QTest::addColumn<QString>("surrogate");
        QTest::newRow("a pair") << QStringLiteral("\U0001F600");
        QTest::newRow("a lone high surrogate") << units(u"\xD83D");
        QTest::newRow("a lone low surrogate") << units(u"\xDE00");
        QTest::newRow("a high surrogate before a lone one") << units(u"\xD83D\xD83D\xDE00");
        QTest::newRow("none, the end") << QString();
    }
    void unitsThroughTheTableEndAtASurrogate() {
        QFETCH(QString, surrogate);
        const QString mixed = QStringLiteral("漢aｱ表é〜bの~");
        for (int offset = 0; offset < 4; ++offset) {
            for (int length = 0; length <= 24; ++length) {
                const QString text = QStringLiteral("あ").repeated(offset) +
                                     mixed.repeated(3).first(length) + surrogate +
                                     mixed.repeated(3).first(length % 11 + 9);
                QCOMPARE(codec().encode(text), cp932EncodedUnitByUnit(text));
            }
        }
    }

    // Every pair of bytes and every unit between runs of ASCII long enough to
    // be converted many at a time reads and is written as it is alone.
    void everyPairAndUnitBetweenAsciiRunsConvertsAsAlone() {
        const QByteArray run = asciiRun(20);
        QByteArray bytes;
        QString text;
        for (int pair = 0; pair < 0x10000; ++pair) {
            const char two[] = {char(pair >> 8), char(pair & 0xFF)};
            bytes += run;
            bytes += QByteArray(two, 2);
        }
        bytes += run;
        QCOMPARE(codec().decode(bytes), cp932DecodedCharacterByCharacter(bytes));
        for (int unit = 0; unit < 0x10000; ++unit) {
            text += QString::fromLatin1(run);
            text += QChar(char16_t(unit));
        }
        QCOMPARE(codec().encode(text), cp932EncodedUnitByUnit(text));
    }

    // Bytes are read in blocks of 64, four blocks at a time, with the
    // places where characters start found for a whole block at once: what
    // stands at a block's edge (a pair cut by it, a lead byte at the very
    // end, a byte that is no trail byte) reads as each character alone,
    // after every length of ASCII, Japanese or mixed text, and before texts
    // of many lengths.
    void blockEdgesReadAsEachCharacterAlone_data() {
        QTest::addColumn<QByteArray>("special");
        QTest::newRow("a pair") << QByteArray::fromHex("93 FA");
        QTest::newRow("a pair with an ASCII trail byte") << QByteArray::fromHex("95 5C 81 42");
        QTest::newRow("a lead byte before a byte that is no trail byte")
            << QByteArray::fromHex("81 20 E0 7F 81 FD");
        QTest::newRow("lead bytes as trail bytes, a run of them")
            << QByteArray::fromHex("FA FA FA FA FA 41 E0 E0 E0");
        QTest::newRow("an unmapped pair") << QByteArray::fromHex("85 40");
        QTest::newRow("a lead byte at the end") << QByteArray::fromHex("93");
        QTest::newRow("the Windows-only bytes") << QByteArray::fromHex("80 A0 FD FE FF");
        QTest::newRow("half-width katakana and DEL") << QByteArray::fromHex("B1 DF A1 7F");
        QTest::newRow("the escape's bytes, text here") << QByteArray("\\h\\f");
    }
    void blockEdgesReadAsEachCharacterAlone() {
        QFETCH(QByteArray, special);
        const QByteArray fillers[] = {
            asciiRun(400), QByteArray::fromHex("82 A0").repeated(200),
            "A" + QByteArray::fromHex("82 A0").repeated(200),
            QByteArray::fromHex("8A BF 41 42 B1 95 5C 20 93 FA FA FA 43").repeated(32)};
        // Text of the same kind after it, and ASCII, whose blocks go
        // another way.
        for (const QByteArray& filler : fillers) {
            for (const QByteArray& after : {filler, fillers[0]}) {
                for (int at = 0; at <= 340; ++at) {
                    const QByteArray bytes =
                        filler.first(at) + special + after.first(at % 71 + 330);
                    QVERIFY2(codec().decode(bytes) == cp932DecodedCharacterByCharacter(bytes),
                             qPrintable(QStringLiteral("after %1 bytes of %2, before %3")
                                            .arg(at)
                                            .arg(hexOf(filler.first(8)))
                                            .arg(hexOf(after.first(8)))));
                }
            }
        }
    }

    // The block reader's masks made with vectors are those it makes byte by
    // byte where the machine has no vectors it knows: blocks of the bytes
    // the masks tell apart, the escape among them, in every order.
    void blockMasksFromVectorsAreTheByteByByteOnes() {
        namespace blocks = cp932::byte_blocks;
        const unsigned char kinds[] = {0x00, 0x3F, 0x40, 0x41, 0x5C, 0x66, 0x68, 0x7E, 0x7F,
                                       0x80, 0x81, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC, 0xFD, 0xFF};
        unsigned char block[blocks::kBytesLeftForABlock];
        quint32 random = 5;
        const auto next = [&random] {
            random = random * 1103515245u + 12345u;
            return random >> 8;
        };
        for (int round = 0; round < 20000; ++round) {
            for (unsigned char& b : block) b = kinds[next() % std::size(kinds)];
            if (round % 2 == 0)
                std::memcpy(block + next() % 70, "\\h\\f", 4);
            const blocks::ByteMasks vector = blocks::byteMasks<true>(block);
            const blocks::ByteMasks plain = blocks::byteMasksPlain<true>(block);
            QCOMPARE(vector.leadBeforeTrail, plain.leadBeforeTrail);
            QCOMPARE(vector.escapeBytes, plain.escapeBytes);
            QCOMPARE(blocks::escapeBytes(block), blocks::escapeBytesPlain(block));
            QCOMPARE(blocks::anyAbove7F(block), blocks::anyAbove7FPlain(block));
            const std::uint64_t pairs =
                std::uint64_t(next()) << 40 ^ std::uint64_t(next()) << 20 ^ next();
            std::uint16_t fromVectors[blocks::kBlockBytes], byteByByte[blocks::kBlockBytes];
            blocks::placeIndices(block, pairs, fromVectors);
            blocks::placeIndicesPlain(block, pairs, byteByByte);
            QVERIFY(std::equal(std::begin(fromVectors), std::end(fromVectors), byteByByte));
        }
    }

    // Text is written in blocks, 64 units of ASCII or 16 of other text at a
    // time: what stands at a block's edge (a surrogate pair cut by it, a lone
    // surrogate) is written as each unit alone, after every length of ASCII,
    // Japanese or mixed text.
    void blockEdgesAreWrittenAsEachUnitAlone_data() {
        QTest::addColumn<QString>("special");
        QTest::newRow("a surrogate pair") << QStringLiteral("\U0001F600");
        QTest::newRow("a lone high surrogate") << units(u"\xD83D");
        QTest::newRow("a lone low surrogate") << units(u"\xDE00");
        QTest::newRow("a high surrogate before a pair") << units(u"\xD83D\xD83D\xDE00");
        QTest::newRow("CR LF, ordinary here") << QStringLiteral("\r\n\r");
        QTest::newRow("a best fit and U+0080") << QStringLiteral("\u00E9\u0080");
        QTest::newRow("kanji") << QStringLiteral("漢");
        QTest::newRow("nothing") << QString();
    }
    void blockEdgesAreWrittenAsEachUnitAlone() {
        QFETCH(QString, special);
        const QString fillers[] = {QString::fromLatin1(asciiRun(300)),
                                   QStringLiteral("あ").repeated(300),
                                   QStringLiteral("漢aｱ表é〜bの~").repeated(30)};
        for (const QString& filler : fillers) {
            for (int at = 0; at <= 210; ++at) {
                const QString text = filler.first(at) + special + filler.first(at % 37 + 100);
                QVERIFY2(codec().encode(text) == cp932EncodedUnitByUnit(text),
                         qPrintable(
                             QStringLiteral("after %1 units of %2").arg(at).arg(filler.first(4))));
            }
        }
    }

    // What a writer relies on to encode a long line in pieces side by side: a
    // text cut anywhere but after a CR or a high surrogate encodes as its
    // two parts one after the other, for both of the files' codecs.
    void aTextCutElsewhereThanAfterCrOrHighSurrogateEncodesAsItsParts() {
        const QString text = units(u"ab\r\ncd\rx\xD83D\xDE00y\xD83Dz表ｱ\xDE00\r") +
                             QString::fromLatin1(asciiRun(40)) + QStringLiteral("漢字\r\n");
        for (const TextCodec* c : {&cp932Codec(), &utf8Codec()}) {
            const QByteArray whole = c->encode(text);
            for (qsizetype cut = 1; cut < text.size(); ++cut) {
                if (text[cut - 1] == u'\r' || text[cut - 1].isHighSurrogate())
                    continue;
                QCOMPARE(c->encode(QStringView(text).first(cut)) +
                             c->encode(QStringView(text).sliced(cut)),
                         whole);
            }
        }
    }

    // A writer encodes piece after piece into one buffer: what a buffer held
    // stays in front, whatever room it had.
    void encodeAppendAddsToWhatTheBufferHolds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<qsizetype>("room");
        const QString mixed = units(u"ab\r\n表ｱ\xD83D\xDE00\xDE00") +
                              QString::fromLatin1(asciiRun(40)) + QStringLiteral("漢字");
        QTest::newRow("nothing held") << mixed << QByteArray() << qsizetype(0);
        QTest::newRow("bytes held") << mixed << QByteArray("held\x95\\") << qsizetype(0);
        QTest::newRow("bytes held, room for more")
            << mixed << QByteArray("held") << qsizetype(1 << 16);
        QTest::newRow("nothing added") << QString() << QByteArray("held") << qsizetype(0);
    }
    void encodeAppendAddsToWhatTheBufferHolds() {
        QFETCH(QString, text);
        QFETCH(QByteArray, held);
        QFETCH(qsizetype, room);
        for (const TextCodec* c : {&cp932Codec(), &utf8Codec()}) {
            QByteArray bytes = held;
            bytes.reserve(room);
            c->encodeAppend(text, bytes);
            QCOMPARE(bytes.toHex(' '), (held + c->encode(text)).toHex(' '));
        }
    }
};

QTEST_GUILESS_MAIN(TestCp932Codec)
#include "test_cp932_codec.moc"
