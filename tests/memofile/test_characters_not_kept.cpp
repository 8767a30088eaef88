// SPDX-License-Identifier: MIT
#include <QtTest>

#include "memofile/characters_not_kept.h"

// Which characters a save cannot write as typed, told from the code page's
// own table, and what a text then reads back as.
class TestCharactersNotKept : public QObject {
    Q_OBJECT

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
