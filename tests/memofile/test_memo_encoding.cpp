// SPDX-License-Identifier: MIT
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QtTest>

#include "memofile/memo_encoding.h"

Q_DECLARE_METATYPE(MemoEncoding)

// Which encoding a memo file's bytes are read in, and the text they give.
// The code page 932 bytes were made by Python's codec:
//   python3 -c "print('日本語のメモ'.encode('cp932').hex(' '))"
// and likewise for each row's text.
class TestMemoEncoding : public QObject {
    Q_OBJECT

    static QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

    // What the file reads as, lines and line ends included.
    static QString readAll(const QByteArray& bytes) {
        return memoFileLines(bytes, cp932Codec(), utf8Codec()).readRest();
    }

private slots:
    void fileReadsAsTheRuleSays_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<MemoEncoding>("encoding");
        QTest::addColumn<QString>("text");  // null: as code page 932 decodes it
        const MemoEncoding utf8 = MemoEncoding::Utf8, marked = MemoEncoding::Utf8WithMark,
                           cp932 = MemoEncoding::CodePage932;
        const QByteArray mark = hex("EFBBBF");
        const QByteArray japaneseUtf8 = hex("e697a5 e69cac e8aa9e e381ae e383a1 e383a2");

        QTest::newRow("UTF-8, Japanese") << japaneseUtf8 << utf8 << "日本語のメモ";
        QTest::newRow("UTF-8 with the mark, Japanese")
            << mark + japaneseUtf8 << marked << "日本語のメモ";
        QTest::newRow("UTF-8 with the mark, ASCII only") << mark + "abc" << marked << "abc";
        QTest::newRow("the mark alone") << mark << marked << "";
        // The mark decides: what is no UTF-8 after it reads as U+FFFD.
        QTest::newRow("the mark, then code page 932")
            << mark + hex("93fa") + "a" << marked << QStringLiteral("\uFFFD\uFFFDa");
        QTest::newRow("UTF-8, beyond the BMP") << hex("61 f09f9880") << utf8 << "a\U0001F600";
        QTest::newRow("UTF-8 after a long ASCII run, LF")
            << QByteArray(13, 'x') + hex("c3a9") + QByteArray(7, 'y') + "\n"
            << utf8 << QString(13, 'x') + "é" + QString(7, 'y') + "\n";
        QTest::newRow("ASCII only: valid in both")
            << QByteArray("abc\r\n\\h\\f") << cp932 << "abc\r\n\\h\\f";
        QTest::newRow("empty file") << QByteArray() << cp932 << "";
        QTest::newRow("code page 932, Japanese")
            << hex("93fa 967b 8cea 82cc 8381 8382") << cp932 << "日本語のメモ";
        QTest::newRow("code page 932, 表 and ソ (second byte 5C)")
            << hex("955c 835c") << cp932 << "表ソ";
        QTest::newRow("code page 932 after a long ASCII run")
            << QByteArray(13, 'x') + hex("93fa") << cp932 << QString(13, 'x') + "日";
        QTest::newRow("half-width kana") << hex("b1 b2 b3 b4 b5") << cp932 << "ｱｲｳｴｵ";
        // C3 BD is a valid UTF-8 pair; the C4 after it is cut short.
        QTest::newRow("half-width kana ﾃｽﾄ") << hex("c3 bd c4") << cp932 << "ﾃｽﾄ";
        // ﾃｽ alone is the UTF-8 of ý, a character code page 932 does not hold.
        QTest::newRow("half-width kana ﾃｽ, valid UTF-8 too") << hex("c3 bd") << cp932 << "ﾃｽ";
        QTest::newRow("ﾃｽ with CR LF") << hex("c3 bd 0d0a") << cp932 << "ﾃｽ\r\n";
        QTest::newRow("ﾃｽ with LF: UTF-8") << hex("c3 bd 0a") << utf8 << "ý\n";

        // Code page 932 that is valid UTF-8 as well, with CR LF or no line
        // end: code page 932, as the program and Windows write it.
        QTest::newRow("莉子 (UTF-8: 从q)") << hex("e4bb 8e71 0d0a") << cp932 << "莉子\r\n";
        QTest::newRow("莉子 without a line end") << hex("e4bb 8e71") << cp932 << "莉子";
        QTest::newRow("陋巷 (UTF-8: 蛍J, both in the code page)")
            << hex("e89b 8d4a 0d0a") << cp932 << "陋巷\r\n";
        QTest::newRow("苺大福 after an ASCII line")
            << hex("6162 0d0a e495 91e5 959f 0d0a") << cp932 << "ab\r\n苺大福\r\n";
        QTest::newRow("發表 and the escape (UTF-8: ᢔ and a backslash)")
            << hex("e1a2 955c 5c68 5c66 0d0a") << cp932 << "發表\\h\\f\r\n";
        QTest::newRow("a CR anywhere: as with CR LF")
            << hex("e4bb 8e71 0a 61 0d 62 0a") << cp932 << "莉子\na\rb\n";
        // With LF line ends the same bytes are UTF-8: what Unix editors write.
        QTest::newRow("the bytes of 莉子 with LF: UTF-8") << hex("e4bb 8e71 0a") << utf8 << "从q\n";

        // UTF-8 with CR LF: when it is not code page 932, or reads far better
        // as UTF-8 (kana, or kanji without a letter right after them).
        QTest::newRow("UTF-8 with CR LF, Japanese") << japaneseUtf8 + "\r\n"
                                                    << utf8 << "日本語のメモ\r\n";
        QTest::newRow("UTF-8 with CR LF, kanji only")
            << hex("e697a5 e69cac e8aa9e 0d0a") << utf8 << "日本語\r\n";
        QTest::newRow("UTF-8 with CR LF, あ: no code page 932 (82 before CR)")
            << hex("e38182 0d0a") << utf8 << "あ\r\n";
        QTest::newRow("UTF-8 with CR LF, beyond the BMP: no code page 932")
            << hex("f09f9880 0d0a") << utf8 << "\U0001F600\r\n";
        // Ties: a letter right after kana or kanji, a character of two bytes
        // (two half-width kana in code page 932) read as well in code page 932.
        QTest::newRow("UTF-8 with CR LF, あk: a tie")
            << hex("e38182 6b 0d0a") << cp932 << QString();
        QTest::newRow("UTF-8 with CR LF, α: a tie") << hex("ceb1 0d0a") << cp932 << "ﾎｱ\r\n";
        QTest::newRow("UTF-8 with CR LF, 無線LAN: a tie")
            << hex("e784a1 e7b79a 4c414e 0d0a") << cp932 << QString();
        QTest::newRow("UTF-8 with CR LF, é: not in the code page")
            << hex("c3a9 0d0a") << cp932 << "ﾃｩ\r\n";
        QTest::newRow("NEC special characters") << hex("8740 8755 878a") << cp932 << "①Ⅱ㈱";
        QTest::newRow("NEC-selected IBM extensions") << hex("ed40 ed41 ed42") << cp932 << "纊褜鍈";
        QTest::newRow("IBM extensions") << hex("fa5c fbfc") << cp932 << "纊髙";
        QTest::newRow("code page 932 with LF")
            << hex("93fa 967b 0a 8cea 0a") << cp932 << "日本\n語\n";
        QTest::newRow("a UTF-8 line and a code page 932 line")
            << japaneseUtf8 + "\r\n" + hex("93fa") << cp932 << QString();
        QTest::newRow("invalid in both") << hex("85 40 ff fe c0") << cp932 << QString();
        QTest::newRow("UTF-8 overlong slash") << hex("c0af") << cp932 << QString();
        QTest::newRow("UTF-8 overlong three bytes") << hex("e08080") << cp932 << QString();
        QTest::newRow("UTF-8 surrogate") << hex("eda080") << cp932 << QString();
        QTest::newRow("beyond U+10FFFF") << hex("f4908080") << cp932 << QString();
        QTest::newRow("UTF-8 cut short") << hex("e697") << cp932 << QString();
    }
    void fileReadsAsTheRuleSays() {
        QFETCH(QByteArray, bytes);
        QFETCH(MemoEncoding, encoding);
        QFETCH(QString, text);
        QCOMPARE(memoEncodingOf(bytes), encoding);
        const QString read = readAll(bytes);
        if (encoding == MemoEncoding::CodePage932)
            QCOMPARE(read, cp932Codec().decode(bytes));  // exactly as before
        if (!text.isNull())
            QCOMPARE(read, text);
    }

    // Lines are cut on the bytes as ever, the mark is no part of the first
    // line, and the escape is text like any other.
    void utf8LinesAreCutAsCodePage932Lines() {
        TextFileReader lines =
            memoFileLines(QByteArray("\xEF\xBB\xBF") + "表\\h\\f示\r\nｱ\rb\nc\r\n\r\nlast",
                          cp932Codec(), utf8Codec());
        QCOMPARE(lines.readLine(), QStringLiteral("表\\h\\f示"));
        QCOMPARE(lines.readLine(), QStringLiteral("ｱ"));
        QCOMPARE(lines.readLine(), QStringLiteral("b\nc"));
        QCOMPARE(lines.readLine(), QString());
        QCOMPARE(lines.readLine(), QStringLiteral("last"));
        QVERIFY(lines.atEnd());
    }

    // Without a CR, each LF ends a line, in either encoding.
    void linesWithoutCrEndAtEachLf_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("UTF-8") << QByteArray("表\\h\\f示\nｱ\n\nlast")
                               << QStringList{"表\\h\\f示", "ｱ", "", "last"};
        QTest::newRow("UTF-8, the last line ended")
            << QByteArray("表\n示\n") << QStringList{"表", "示"};
        QTest::newRow("code page 932")
            << hex("955c 5c68 5c66 0a 0a b1af") << QStringList{"表\\h\\f", "", "ｱｯ"};
    }
    void linesWithoutCrEndAtEachLf() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        TextFileReader reader = memoFileLines(bytes, cp932Codec(), utf8Codec());
        QStringList read;
        while (!reader.atEnd()) read << reader.readLine();
        QCOMPARE(read, lines);
    }

    // Against Qt's own UTF-8 decoder, on strings built from the bytes that
    // matter at every position of the eight-byte steps.
    void validityAgreesWithQtsDecoder() {
        const QByteArray pieces[] = {"a",
                                     "\x7F",
                                     "\xC2\x80",
                                     "\xDF\xBF",
                                     "\xC1\xBF",
                                     "\xE0\xA0\x80",
                                     "\xE0\x9F\xBF",
                                     "\xED\x9F\xBF",
                                     "\xED\xA0\x80",
                                     "\xEF\xBF\xBD",
                                     "\xF0\x90\x80\x80",
                                     "\xF0\x8F\xBF\xBF",
                                     "\xF4\x8F\xBF\xBF",
                                     "\xF4\x90\x80\x80",
                                     "\xF5\x80\x80\x80",
                                     "\x80",
                                     "\xBF",
                                     "\xFE",
                                     "\xFF",
                                     "\xE6\x97",
                                     "\x93\xFA"};
        QRandomGenerator random(20);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            const int count = int(random.bounded(12));
            for (int i = 0; i < count; ++i) bytes += pieces[random.bounded(int(std::size(pieces)))];
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = decoder(bytes);
            QVERIFY2(isValidUtf8(bytes) == !decoder.hasError(), bytes.toHex(' ').constData());
            if (isValidUtf8(bytes))
                QCOMPARE(decoded.toUtf8(), bytes);
        }
    }
};

QTEST_GUILESS_MAIN(TestMemoEncoding)
#include "test_memo_encoding.moc"
