// SPDX-License-Identifier: MIT
#include <QtTest>

#include "memofile/characters_not_kept.h"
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
    }
    void readBack() {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        memofile::CharactersNotKept notKept;
        memofile::addCharactersNotKept(text, notKept);
        QCOMPARE(memofile::memoTextAsReadBack(text, notKept.count > 0), readBack);
    }
};

QTEST_GUILESS_MAIN(TestCharactersNotKept)
#include "test_characters_not_kept.moc"
