// SPDX-License-Identifier: MIT
#include <QtTest>

#include "support/cp932_reference.h"
#include "textfile/cp932_validity.h"

// Which bytes are code page 932 and which characters it holds, against
// Microsoft's table read on its own.
class TestCp932Validity : public QObject {
    Q_OBJECT

private slots:
    void validity_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        const auto hex = [](const char* h) { return QByteArray::fromHex(h); };
        QTest::newRow("nothing") << QByteArray() << true;
        QTest::newRow("ASCII and line ends") << QByteArray("abc\r\n\\h\\f") << true;
        QTest::newRow("莉子") << hex("e4bb 8e71") << true;
        QTest::newRow("・ is the default character and a pair of its own") << hex("8145") << true;
        QTest::newRow("half-width kana") << hex("b1 c3 bd") << true;
        QTest::newRow("single bytes Windows maps: 80, A0, FD") << hex("80 a0 fd fe ff") << true;
        QTest::newRow("user-defined area") << hex("f040 f9fc") << true;
        QTest::newRow("a lead byte at the end") << hex("41 81") << false;
        QTest::newRow("a lead byte before CR LF") << hex("82 0d 0a") << false;
        QTest::newRow("a lead byte before a byte no trail byte") << hex("e3 20") << false;
        QTest::newRow("an unassigned pair") << hex("8640") << false;
        QTest::newRow("a pair the table gives U+30FB, for none") << hex("8540") << false;
        QTest::newRow("an unassigned pair among others") << hex("93fa 9880 967b") << false;
    }
    void validity() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QCOMPARE(isValidCodePage932(bytes), valid);
    }

    // Every one and two bytes: valid exactly where the table has a
    // character for all of them, one character or a single byte and another.
    // The table gives some pairs of empty rows (85 40) the default character
    // U+30FB, which stands for none; only 81 45 is that character itself.
    void everyByteAndPairAgreesWithTheTable() {
        const Cp932Reference table = Cp932Reference::read();
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        const auto isCharacter = [&](const QByteArray& bytes) {
            return table.decoded.contains(bytes) &&
                   (table.decoded[bytes] != u'\u30FB' || bytes == "\x81\x45");
        };
        for (int b = 0; b < 0x100; ++b) {
            const QByteArray one(1, char(b));
            QCOMPARE(isValidCodePage932(one), isCharacter(one));
        }
        for (int p = 0; p < 0x10000; ++p) {
            const QByteArray two = QByteArray(1, char(p >> 8)) + char(p & 0xFF);
            const bool asTwoSingles = isCharacter(two.left(1)) && isCharacter(two.right(1));
            QVERIFY2(isValidCodePage932(two) == (isCharacter(two) || asTwoSingles),
                     two.toHex().constData());
        }
    }

    // A character of its own: what Windows writes for it reads back as it.
    void everyUnitAgreesWithTheTable() {
        const Cp932Reference table = Cp932Reference::read();
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        for (int u = 0; u < 0x10000; ++u) {
            const char16_t unit = char16_t(u);
            const bool held =
                table.written.contains(unit) && table.decoded.value(table.written[unit]) == unit;
            QVERIFY2(isCodePage932Character(unit) == held, QByteArray::number(u, 16).constData());
        }
    }
};

QTEST_GUILESS_MAIN(TestCp932Validity)
#include "test_cp932_validity.moc"
