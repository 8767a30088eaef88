// SPDX-License-Identifier: MIT
#include <QtTest>

#include "core/int16.h"

// The checked 16-bit integer that numbers read from a file are kept in.
class TestInt16 : public QObject {
    Q_OBJECT

private slots:
    void sixteenBitArithmeticRaisesInsteadOfWrapping() {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16(32767) + Int16(1));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, -Int16(-32768));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16(300) * Int16(200));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16::from(40000));
        QCOMPARE(int(Int16(-32767) - Int16(1)), -32768);
    }
};

QTEST_GUILESS_MAIN(TestInt16)
#include "test_int16.moc"
