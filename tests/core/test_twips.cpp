// SPDX-License-Identifier: MIT
#include <QtTest>
#include <cfenv>
#include <cmath>

#include "core/runtime_error.h"
#include "core/twips.h"

// Twips to pixels, 15 to a pixel: the nearest pixel, a half to the even one.
class TestTwips : public QObject {
    Q_OBJECT

private slots:
    void halfGoesToTheEvenPixel_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixels");
        QTest::newRow("7.5: 0.5 to 0") << 7.5 << 0;
        QTest::newRow("22.5: 1.5 to 2") << 22.5 << 2;
        QTest::newRow("37.5: 2.5 to 2") << 37.5 << 2;
        QTest::newRow("52.5: 3.5 to 4") << 52.5 << 4;
        QTest::newRow("9007.5: 600.5 to 600") << 9007.5 << 600;
        QTest::newRow("9022.5: 601.5 to 602") << 9022.5 << 602;
        QTest::newRow("-7.5: -0.5 to 0") << -7.5 << 0;
        QTest::newRow("-37.5: -2.5 to -2") << -37.5 << -2;
        QTest::newRow("-52.5: -3.5 to -4") << -52.5 << -4;
        QTest::newRow("just below a half") << 37.4999 << 2;
        QTest::newRow("just above a half") << 37.5001 << 3;
        QTest::newRow("1207: 80.47") << 1207.0 << 80;
        QTest::newRow("a million pixels") << 15e6 << 1000000;
    }
    void halfGoesToTheEvenPixel() {
        QFETCH(double, twips);
        QFETCH(int, pixels);
        QCOMPARE(twipsToPixels(twips), pixels);
        // Whatever the rounding mode of the floating-point unit.
        for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
            std::fesetround(mode);
            const int got = twipsToPixels(twips);
            std::fesetround(FE_TONEAREST);
            QCOMPARE(got, pixels);
        }
    }

    // A whole number of twips is never on a half pixel: every one lands
    // where the nearest pixel is, as it always did.
    void wholeTwipsAreUnchanged() {
        for (int t = -300000; t <= 300000; ++t)
            QCOMPARE(twipsToPixels(t), int(std::lround(t / 15.0)));
    }

    void lengthsNoWindowHasAreRefused() {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, twipsToPixels(15e6 + 15));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, twipsToPixels(std::nan("")));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, twipsToPixels(HUGE_VAL));
    }
};

QTEST_GUILESS_MAIN(TestTwips)
#include "test_twips.moc"
