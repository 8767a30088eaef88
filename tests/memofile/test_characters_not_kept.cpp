// SPDX-License-Identifier: MIT
#include <QtTest>

#include "memofile/characters_not_kept.h"
#include "memofile/memo_line_codec.h"
#include "support/utf16_units.h"
#include "textfile/codec.h"

// Which characters a save cannot write as typed, told from the code page's
// own table, and what a text then reads back as.
class TestCharactersNotKept : public QObject {
    Q_OBJECT

    // The characters not kept, told one unit at a time from what the codec
    // makes of each character alone.
    static void addUnitByUnit(const QString& text, memofile::CharactersNotKept& found) {
        static QHash<char16_t, bool> keptUnits;
        const TextCodec& codec = cp932Codec();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text[i].unicode();
            if (!QChar::isSurrogate(u)) {
                if (!keptUnits.contains(u)) {
                    const QString alone(QChar{u});
                    keptUnits[u] = codec.decode(codec.encode(alone)) == alone;
                }
                if (keptUnits[u])
                    continue;
            }
            const bool pair =
                QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            if (found.count++ == 0)
                found.first = text.sliced(i, pair ? 2 : 1);
            if (pair)
                ++i;
        }
    }

private slots:
    void found_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("nothing") << QString() << 0 << QString();
        QTest::newRow("kana, kanji, NEC and IBM rows, Windows' extra bytes")
            << QStringLiteral("かなカナ表ソ①ⅰ纊\u0080\uF8F3") << 0 << QString();
        QTest::newRow("a best fit") << QStringLiteral("café") << 1 << QStringLiteral("é");
        QTest::newRow("the yen sign, written as a backslash")
            << QStringLiteral("¥100") << 1 << QStringLiteral("¥");
        QTest::newRow("the wave dash, written as the full-width tilde")
            << QStringLiteral("〜～") << 1 << QStringLiteral("〜");
        QTest::newRow("emoji, one character each")
            << QStringLiteral("a😀b😀") << 2 << QStringLiteral("😀");
        QTest::newRow("a lone surrogate")
            << QString(QChar(0xD800)) + u'x' << 1 << QString(QChar(0xD800));
    }
    void found() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QString, first);
        memofile::CharactersNotKept notKept;
        memofile::addCharactersNotKept(text, notKept);
        QCOMPARE(notKept.count, qsizetype(count));
        QCOMPARE(notKept.first, first);
        // Counted on across texts, the first staying the first.
        memofile::addCharactersNotKept(QStringLiteral("é"), notKept);
        QCOMPARE(notKept.count, qsizetype(count + 1));
        QCOMPARE(notKept.first, count ? first : QStringLiteral("é"));
    }

    // Many texts looked through at once, in pieces on several threads and
    // in blocks of units, find what the texts looked through one unit at a
    // time find: characters not kept at every place of a block and next to
    // where the pieces end, surrogate pairs across both, empty texts.
    void foundInManyTextsAsUnitByUnit_data() {
        QTest::addColumn<QStringList>("texts");
        const QString kept = QStringLiteral("かなカナ表ソ①ab");
        QStringList everyPlace;
        for (int at = 0; at < 40; ++at)
            for (const QString& notKept : {QStringLiteral("é"), QStringLiteral("😀"),
                                           QString(QChar(0xD800)), QString(QChar(0xDC00))})
                everyPlace << kept.repeated(5).left(at) + notKept + kept.repeated(5).left(40 - at);
        QTest::newRow("one at every place of a block") << everyPlace;
        QTest::newRow("pairs across every end, after a text of odd length")
            << QStringList{QStringLiteral("x"), QStringLiteral("😀").repeated(700'000)};
        QTest::newRow("lone high surrogates before pairs")
            << QStringList{units(u"\xD800\xD83D\xDE00").repeated(450'000)};
        QStringList spread{QString(), kept.repeated(150'000) + QStringLiteral("é"), QString()};
        for (int i = 0; i < 50; ++i)
            spread << kept.repeated(i * 1000) + QStringLiteral("〜") + kept.repeated(i);
        spread << QStringLiteral("¥");
        QTest::newRow("a few among long texts and empty ones") << spread;
        QTest::newRow("none in long texts") << QStringList{kept.repeated(200'000), kept};
    }
    void foundInManyTextsAsUnitByUnit() {
        QFETCH(QStringList, texts);
        memofile::CharactersNotKept expected;
        std::vector<bool> expectedIn;
        for (const QString& text : texts) {
            const qsizetype before = expected.count;
            addUnitByUnit(text, expected);
            expectedIn.push_back(expected.count > before);
        }
        memofile::CharactersNotKept found;
        const std::vector<bool> foundIn =
            memofile::addCharactersNotKept(QList<QStringView>(texts.cbegin(), texts.cend()), found);
        QCOMPARE(found.count, expected.count);
        QCOMPARE(found.first, expected.first);
        QVERIFY(foundIn == expectedIn);
    }

    void readBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("as typed") << QStringLiteral("表 a\r\nb") << QStringLiteral("表 a\r\nb");
        QTest::newRow("a best fit and an emoji") << QStringLiteral("é😀") << QStringLiteral("e?");
        QTest::newRow("the escape typed") << QStringLiteral("a\\h\\fb") << QStringLiteral("a\r\nb");
        QTest::newRow("a lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
        QTest::newRow("a lone LF stays") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
        QTest::newRow("a CR at the end") << QStringLiteral("a\r") << QStringLiteral("a\r\n");
        QTest::newRow("the escape at the end")
            << QStringLiteral("a\\h\\f") << QStringLiteral("a\r\n");
        QTest::newRow("half the escape at the end")
            << QStringLiteral("a\\h\\") << QStringLiteral("a\\h\\");
    }

    // Told in the same pass as the characters not kept, on threads for long
    // texts: whether each text reads back from the file otherwise than it is,
    // which is what writing and reading it gives.
    void readOtherwiseAsTheFileReadsBack_data() {
        QTest::addColumn<QStringList>("texts");
        const QString lines = QStringLiteral("表 a\r\nC:\\h\\x\r\n");
        QTest::newRow("short texts") << QStringList{lines, QStringLiteral("a\rb"), lines,
                                                    QStringLiteral("\\h\\f"), QString()};
        QStringList lone, escaped;
        for (qsizetype at :
             {qsizetype(0), qsizetype(1) << 18, (qsizetype(1) << 20) - 1, qsizetype(1) << 21}) {
            QString text = lines.repeated(250'000);  // 4 M units: looked through on threads
            lone << QString(text).insert(at, QLatin1Char('\r')).append(lines);
            escaped << QString(text).insert(at, QLatin1String("\\h\\f"));
        }
        lone << lines.repeated(250'000) + QLatin1Char('\r');
        escaped << lines.repeated(250'000) + QLatin1String("\\h\\f");
        QTest::newRow("a lone CR in long texts") << lone;
        QTest::newRow("the escape in long texts") << escaped;
        // Each way a break may stand, at every place of a block of units and
        // across its end: looked at a block at a time, with the unit after it.
        const QString plain = QStringLiteral("かなカナ表ソ①ab").repeated(5).left(40);
        for (const QString& mark :
             {QStringLiteral("\r"), QStringLiteral("\r\n"), QStringLiteral("\\h\\f"),
              QStringLiteral("\\h\\x"), QStringLiteral("\\h"), QStringLiteral("\\\\h\\f")}) {
            QStringList everyPlace;
            for (int at = 0; at <= 40; ++at) everyPlace << QString(plain).insert(at, mark);
            QTest::newRow(qPrintable(QStringLiteral("%1 at every place of a block")
                                         .arg(QString(mark)
                                                  .replace(u'\r', QStringLiteral("CR"))
                                                  .replace(u'\n', QStringLiteral("LF")))))
                << everyPlace;
        }
        QTest::newRow("long texts that read back as they are")
            << QStringList{lines.repeated(250'000), lines.repeated(100'000) + QLatin1String("\\h")};
    }
    void readOtherwiseAsTheFileReadsBack() {
        QFETCH(QStringList, texts);
        memofile::CharactersNotKept found;
        std::vector<bool> readOtherwise;
        memofile::addCharactersNotKept(QList<QStringView>(texts.cbegin(), texts.cend()), found,
                                       &readOtherwise);
        QCOMPARE(readOtherwise.size(), std::size_t(texts.size()));
        const TextCodec& codec = memofile::memoLineCodec();
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QString back = codec.decode(codec.encode(texts[i]));
            QCOMPARE(bool(readOtherwise[std::size_t(i)]), back != texts[i]);
            QVERIFY(memofile::memoTextAsReadBack(texts[i], readOtherwise[std::size_t(i)]) == back);
        }
    }
    void readBack() {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        memofile::CharactersNotKept notKept;
        std::vector<bool> readOtherwise;
        memofile::addCharactersNotKept({text}, notKept, &readOtherwise);
        QCOMPARE(memofile::memoTextAsReadBack(text, readOtherwise.at(0)), readBack);
    }
};

QTEST_GUILESS_MAIN(TestCharactersNotKept)
#include "test_characters_not_kept.moc"
