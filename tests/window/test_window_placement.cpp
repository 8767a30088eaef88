// SPDX-License-Identifier: MIT
#include <QtTest>

#include "core/runtime_error.h"
#include "support/fake_toolkit.h"
#include "window/window_placement.h"

namespace {

using Screens = QList<QRect>;

// Twips of a length in pixels.
constexpr double px(int pixels) {
    return pixels * 15.0;
}

// The strip's outer size as created, 915 by 48 pixels.
constexpr double kWidth = 13725;
constexpr double kHeight = 720;

const QRect kXvfb(0, 0, 1600, 900);

}  // namespace

// Where a stored place leaves the title bar off every screen, and where the
// window then goes.
class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void offScreenWindowComesOntoTheNearestScreen_data() {
        QTest::addColumn<Screens>("screens");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("expectedLeft");
        QTest::addColumn<double>("expectedTop");

        const Screens one{kXvfb};
        // On the screen, fractions of a pixel and all.
        QTest::newRow("on the screen")
            << one << 1207.0 << 1193.0 << kWidth << kHeight << 1207.0 << 1193.0;
        QTest::newRow("only the title bar's last pixel on the screen")
            << one << px(1599) << px(899) << kWidth << kHeight << px(1599) << px(899);
        QTest::newRow("off to the right: the other way kept exactly")
            << one << px(2000) << 1507.0 << kWidth << kHeight << px(1600 - 915) << 1507.0;
        QTest::newRow("just off to the right")
            << one << px(1600) << px(100) << kWidth << kHeight << px(685) << px(100);
        QTest::newRow("below") << one << 1003.0 << px(2000) << kWidth << kHeight << 1003.0
                               << px(900 - 48);
        QTest::newRow("just below")
            << one << px(200) << px(900) << kWidth << kHeight << px(200) << px(852);
        QTest::newRow("off to the right and below")
            << one << px(30000) << px(30000) << kWidth << kHeight << px(685) << px(852);
        // Left of and above a screen: at start-up the negative place has gone
        // to the corner before; alone, this brings it onto the screen too.
        QTest::newRow("above and to the left")
            << one << px(-2000) << px(-500) << kWidth << kHeight << px(0) << px(0);

        QTest::newRow("wider than the screen, off to the right")
            << one << px(3000) << px(100) << px(2000) << kHeight << px(0) << px(100);
        QTest::newRow("larger than the screen both ways")
            << Screens{QRect(0, 0, 640, 300)} << px(2000) << px(2000) << kWidth << 5000.0 << px(0)
            << px(0);
        QTest::newRow("larger than the screen, its title bar on it")
            << Screens{QRect(0, 0, 640, 300)} << px(10) << px(10) << kWidth << 5000.0 << px(10)
            << px(10);

        // A panel along the top edge: the area starts below it.
        const Screens panel{QRect(0, 30, 1600, 870)};
        QTest::newRow("title bar under a top panel")
            << panel << px(200) << px(0) << kWidth << kHeight << px(200) << px(30);
        QTest::newRow("title bar's lowest row below a top panel")
            << panel << px(200) << px(11) << kWidth << kHeight << px(200) << px(11);

        // The primary screen and a higher one to its right.
        const Screens sideBySide{kXvfb, QRect(1600, 0, 1280, 1024)};
        QTest::newRow("side by side: on the second screen")
            << sideBySide << px(2000) << px(950) << kWidth << kHeight << px(2000) << px(950);
        QTest::newRow("side by side: across both, kept")
            << sideBySide << px(1000) << px(500) << kWidth << kHeight << px(1000) << px(500);
        QTest::newRow("side by side: off to the right of the second")
            << sideBySide << px(3000) << px(100) << kWidth << kHeight << px(2880 - 915) << px(100);
        QTest::newRow("side by side: below the first, nearer to it")
            << sideBySide << px(100) << px(1100) << kWidth << kHeight << px(100) << px(852);
        QTest::newRow("side by side: below both, nearer to the second")
            << sideBySide << px(1400) << px(1100) << kWidth << kHeight << px(1600) << px(1024 - 48);

        // As near to one as to the other: the primary, listed first, wins.
        const Screens apart{QRect(0, 0, 1000, 800), QRect(2000, 0, 1000, 800)};
        QTest::newRow("between two screens")
            << apart << px(1400) << px(100) << px(200) << kHeight << px(800) << px(100);
        QTest::newRow("between two screens, the second listed first")
            << Screens{apart[1], apart[0]} << px(1400) << px(100) << px(200) << kHeight << px(2000)
            << px(100);

        QTest::newRow("no screen known: kept")
            << Screens{} << px(30000) << px(30000) << kWidth << kHeight << px(30000) << px(30000);
        QTest::newRow("an empty screen area is no screen")
            << Screens{QRect(5000, 5000, 0, 0), kXvfb} << px(4000) << px(100) << kWidth << kHeight
            << px(685) << px(100);
    }
    void offScreenWindowComesOntoTheNearestScreen() {
        QFETCH(Screens, screens);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, expectedLeft);
        QFETCH(double, expectedTop);
        FakeToolkit tk;
        tk.screens = screens;
        tk.left = left;
        tk.top = top;
        tk.width = width;
        tk.height = height;

        window::bringOntoScreenIfTitleBarIsOff(tk);

        QCOMPARE(tk.left, expectedLeft);
        QCOMPARE(tk.top, expectedTop);
        QCOMPARE(tk.width, width);
        QCOMPARE(tk.height, height);
        // A place that stays is not set again: the window manager keeps it.
        QCOMPARE(tk.calls.contains("setWindowLeft"), left != expectedLeft);
        QCOMPARE(tk.calls.contains("setWindowTop"), top != expectedTop);
    }

    void aRefusedMoveIsPassedOn() {
        FakeToolkit tk;
        tk.left = px(3000);
        tk.top = px(3000);
        tk.refuse.insert(FakeToolkit::WindowOp::SetWindowTop);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, window::bringOntoScreenIfTitleBarIsOff(tk));
        QCOMPARE(tk.top, px(3000));
        QCOMPARE(tk.left, px(3000));
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
