// SPDX-License-Identifier: MIT
#include <QtTest>
#include <cmath>

#include "settings/number_reading.h"

// Runs tables of texts through settings::readNumber() and pins the number that comes out. Qt Test
// calls a function's _data partner first, then the function once for each row, which QFETCH reads
// by column name. The first table also goes through readNumberIfAny(), which tells a text that
// reads as zero from one holding no number; the second covers sizes near or beyond the range of a
// double and checks the value alone.
class TestNumberReading : public QObject {
    Q_OBJECT

private slots:
    void reading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("isNumber");  // false: no digit at the start

        QTest::newRow("written form") << " 1 " << 1.0 << true;
        QTest::newRow("written negative") << "-1 " << -1.0 << true;
        QTest::newRow("explicit plus") << "+7" << 7.0 << true;
        QTest::newRow("a half") << "0.5" << 0.5 << true;
        QTest::newRow("one and a half") << "1.5" << 1.5 << true;
        QTest::newRow("two and a half") << "2.5" << 2.5 << true;
        QTest::newRow("no integer digits") << ".25" << 0.25 << true;
        QTest::newRow("point without fraction") << "5." << 5.0 << true;
        QTest::newRow("negative fraction") << "-0.75" << -0.75 << true;
        QTest::newRow("exponent") << "1E3" << 1000.0 << true;
        QTest::newRow("small e") << "1e3" << 1000.0 << true;
        QTest::newRow("exponent with sign") << "25E-1" << 2.5 << true;
        QTest::newRow("exponent with plus") << "2E+2" << 200.0 << true;
        QTest::newRow("exponent with fraction") << "1.5E2" << 150.0 << true;
        QTest::newRow("E without digits stops") << "7E" << 7.0 << true;
        // The sign goes with the E: when no digit follows the two, reading ends before the E and
        // the 7 stands.
        QTest::newRow("E and sign without digits stop") << "7E-x" << 7.0 << true;
        QTest::newRow("second point stops") << "1.2.3" << 1.2 << true;
        QTest::newRow("hex") << "&H10" << 16.0 << true;
        QTest::newRow("hex lower case") << "&hff" << 255.0 << true;
        QTest::newRow("hex mixed digits") << "&HaB" << 171.0 << true;
        // Four hex digits stay positive: FFFF is 65535, not -1 as in a signed 16-bit integer.
        QTest::newRow("hex never wraps") << "&HFFFF" << 65535.0 << true;
        QTest::newRow("hex stops at G") << "&H1G" << 1.0 << true;
        QTest::newRow("hex no point") << "&H1.8" << 1.0 << true;
        QTest::newRow("octal") << "&O17" << 15.0 << true;
        QTest::newRow("octal lower case") << "&o17" << 15.0 << true;
        QTest::newRow("octal stops at 8") << "&O78" << 7.0 << true;
        QTest::newRow("negative hex") << "-&H10" << -16.0 << true;
        QTest::newRow("ampersand alone") << "&" << 0.0 << false;
        QTest::newRow("ampersand other letter") << "&B101" << 0.0 << false;
        QTest::newRow("hex without digits") << "&H" << 0.0 << false;
        QTest::newRow("text") << "abc" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("sign alone") << "-" << 0.0 << false;
        QTest::newRow("point alone") << "." << 0.0 << false;
        QTest::newRow("digits then text") << "12abc" << 12.0 << true;
        QTest::newRow("text then digits") << "x12" << 0.0 << false;
        QTest::newRow("blank between digits ignored") << "1 2" << 12.0 << true;
        // Blanks, tabs and line feeds drop out wherever they stand, so this reads as -12.5E1,
        // which is -125. A carriage return is not among them, as a row below shows.
        QTest::newRow("tabs and line feeds ignored") << "\t-\n1\t2 .\n5 E 1" << -125.0 << true;
        QTest::newRow("blanks inside hex") << "& H 1 0" << 16.0 << true;
        QTest::newRow("carriage return stops") << "1\r2" << 1.0 << true;
        QTest::newRow("comma is no decimal separator") << "1,5" << 1.0 << true;
        // QChar::isDigit() is true for these characters too, so a reader built on it would fail
        // this row.
        QTest::newRow("full-width digits are text") << QStringLiteral("１２") << 0.0 << false;
        QTest::newRow("beyond 16 bits") << "40000" << 40000.0 << true;
        QTest::newRow("leading zeros") << "007" << 7.0 << true;
        QTest::newRow("negative zero is zero") << "-0" << 0.0 << true;
        QTest::newRow("many digits")
            << "123456789012345678901234567890" << 123456789012345678901234567890.0 << true;
        // 1E-400 lies below the smallest double and becomes 0, yet it still counts as a number.
        QTest::newRow("tiny gives zero") << "1E-400" << 0.0 << true;
        QTest::newRow("long zero fraction") << "0.000000000000000000000000001" << 1e-27 << true;
    }
    void reading() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(bool, isNumber);
        const double read = settings::readNumber(text);
        QCOMPARE(read, number);
        // QCOMPARE takes -0.0 and 0.0 as equal, so the sign bit is checked apart; this fails only
        // for a negative zero, which "-0" could give.
        QVERIFY(!std::signbit(read) || read != 0);
        const std::optional<double> found = settings::readNumberIfAny(text);
        QCOMPARE(found.has_value(), isNumber);
        if (found)
            QCOMPARE(*found, number);
    }

    void overflowGivesInfinityOfItsSign_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("exponent") << "1E400" << HUGE_VAL;
        QTest::newRow("negative exponent form") << "-9.9E999" << -HUGE_VAL;
        QTest::newRow("huge exponent digits") << "1E99999999999999999999" << HUGE_VAL;
        QTest::newRow("long hex") << "&H" + QString(300, u'F') << HUGE_VAL;
        QTest::newRow("long digits") << QString(400, u'9') << HUGE_VAL;
        // Nothing overflows here: the 1 is in decimal place 501, so the value is 1E-501 times
        // 1E800, or 1E299. A reader that worked out the mantissa or the power of ten by itself as
        // a double would get 0 or infinity.
        QTest::newRow("small mantissa, huge exponent")
            << "0." + QString(500, u'0') + "1E800" << 1e299;
    }
    void overflowGivesInfinityOfItsSign() {
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(settings::readNumber(text), number);
    }
};

QTEST_GUILESS_MAIN(TestNumberReading)

#include "test_number_reading.moc"
