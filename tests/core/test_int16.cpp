// SPDX-License-Identifier: MIT
#include <QtTest>

#include "core/int16.h"

// The checked 16-bit integer the on-top switch is kept in.
class TestInt16 : public QObject {
    Q_OBJECT

private slots:
    void sixteenBitArithmeticRaisesInsteadOfWrapping() {
        // The toggle's negation: -32768 has none in 16 bits.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, -Int16(-32768));
        QCOMPARE(int(-Int16(1)), -1);
        QCOMPARE(int(-Int16(-1)), 1);
        QCOMPARE(int(-Int16(-32767)), 32767);
        // The conversion from a wider integer: the range's ends, and one past each.
        QCOMPARE(int(Int16::from(32767)), 32767);
        QCOMPARE(int(Int16::from(-32768)), -32768);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16::from(32768));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16::from(-32769));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16::from(40000));
        QCOMPARE(Int16::from(-5).value(), int16_t(-5));
        // Compared as the number it holds.
        QVERIFY(Int16(1) == 1);
        QVERIFY(Int16(-1) != 1);
    }
};

QTEST_GUILESS_MAIN(TestInt16)
#include "test_int16.moc"
