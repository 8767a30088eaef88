// SPDX-License-Identifier: MIT
#include <QtTest>
#include <array>
#include <cmath>

#include "support/fake_toolkit.h"
#include "support/resize_pass_only.h"
#include "window/resize_pass.h"

namespace {

using Lefts = std::array<double, kColumnCount>;

// A window of the given size on the fake toolkit whose resize event runs the
// pass.
struct Strip {
    FakeToolkit tk;
    ResizePassOnly events{tk};

    Strip(double width, double height) {
        tk.events = &events;
        tk.width = width;
        tk.height = height;
    }
    // One pass, as the window's resize event runs it.
    void runPass() { window::runResizePass(tk, tk); }
    // Columns at places no pass would give them, to see what a pass touched.
    void scatterColumns() {
        for (int i = 0; i < kColumnCount; ++i) {
            tk.columns[i].left = 100.0f + 7.0f * i;
            tk.columns[i].width = 33.0f + i;
        }
    }
    int callsOf(const QString& op) const { return tk.calls.count(op); }
};

}  // namespace

Q_DECLARE_METATYPE(Lefts)

class TestResizePass : public QObject {
    Q_OBJECT

private slots:
    void columnsFollowTheWidth_data() {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("columnWidth");
        QTest::addColumn<Lefts>("lefts");
        QTest::newRow("13725") << 13725.0 << 1202.5
                               << Lefts{1560,   2767.5, 3975,    5182.5, 6390,
                                        7597.5, 8805,   10012.5, 11220,  12427.5};
        QTest::newRow("7000") << 7000.0 << 530.0
                              << Lefts{1560, 2095, 2630, 3165, 3700, 4235, 4770, 5305, 5840, 6375};
        QTest::newRow("1700: no width")
            << 1700.0 << 0.0 << Lefts{1560, 1565, 1570, 1575, 1580, 1585, 1590, 1595, 1600, 1605};
    }
    void columnsFollowTheWidth() {
        QFETCH(double, W);
        QFETCH(double, columnWidth);
        QFETCH(Lefts, lefts);
        Strip s(W, 720);
        s.scatterColumns();
        s.runPass();
        for (int i = 0; i < kColumnCount; ++i) {
            QCOMPARE(double(s.tk.columns[i].left), lefts[i]);
            QCOMPARE(double(s.tk.columns[i].width), columnWidth);
        }
        QCOMPARE(s.tk.width, W);  // the width is never corrected
        QCOMPARE(s.callsOf(QStringLiteral("setWindowWidth")), 0);
    }

    // Below 1700 the first width comes out negative and is refused: the pass
    // ends having set column 0's Left, and everything else stays.
    void narrowerThan1700SetsOnlyColumn0sLeft() {
        Strip s(1699, 720);
        s.scatterColumns();
        const auto before = s.tk.columns;
        s.runPass();
        QCOMPARE(s.tk.columns[0].left, 1560.0f);
        QCOMPARE(s.tk.columns[0].width, before[0].width);
        for (int i = 1; i < kColumnCount; ++i) {
            QCOMPARE(s.tk.columns[i].left, before[i].left);
            QCOMPARE(s.tk.columns[i].width, before[i].width);
        }
        QCOMPARE(s.tk.calls.last(), QStringLiteral("setColumnWidth 0"));
        QCOMPARE(s.callsOf(QStringLiteral("setColumnLeft 1")), 0);
    }

    void heightIsKeptWithin720And5000_data() {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("corrected");
        QTest::newRow("0") << 0.0 << 720.0;
        QTest::newRow("719") << 719.0 << 720.0;
        QTest::newRow("720") << 720.0 << 720.0;
        QTest::newRow("721") << 721.0 << 721.0;
        QTest::newRow("4999.5") << 4999.5 << 4999.5;
        QTest::newRow("5000") << 5000.0 << 5000.0;
        QTest::newRow("5001") << 5001.0 << 5000.0;
        QTest::newRow("30000") << 30000.0 << 5000.0;
    }
    void heightIsKeptWithin720And5000() {
        QFETCH(double, height);
        QFETCH(double, corrected);
        Strip s(7000, height);
        s.runPass();
        QCOMPARE(s.tk.height, corrected);
        const int sets = s.callsOf(QStringLiteral("setWindowHeight"));
        QCOMPARE(sets, corrected == height ? 0 : 1);
        // The columns are laid out whatever the height, once per pass.
        QCOMPARE(s.callsOf(QStringLiteral("setColumnWidth 9")), 1 + sets);
        QCOMPARE(s.tk.columns[9].left, 6375.0f);
        QCOMPARE(s.tk.columns[9].width, 530.0f);
    }

    // Where the frame is taller than 720 twips leave room for, the lower
    // bound is the frame and the 330-twip button row; openbox's frame (25
    // pixels, 375 twips) and an unknown one leave 720 as it is.
    void lowerBoundMakesRoomForTheButtonRow_data() {
        QTest::addColumn<double>("frame");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("corrected");
        QTest::newRow("frame not known") << 0.0 << 0.0 << 720.0;
        QTest::newRow("openbox, 719") << 375.0 << 719.0 << 720.0;
        QTest::newRow("openbox, 720") << 375.0 << 720.0 << 720.0;
        QTest::newRow("390 leaves 720") << 390.0 << 719.0 << 720.0;
        QTest::newRow("405 raises 720 to 735") << 405.0 << 720.0 << 735.0;
        QTest::newRow("Qt's Wayland title, 720") << 495.0 << 720.0 << 825.0;
        QTest::newRow("Qt's Wayland title, 825 stays") << 495.0 << 825.0 << 825.0;
        QTest::newRow("a GNOME title, 0") << 570.0 << 0.0 << 900.0;
        QTest::newRow("a GNOME title, 1200 stays") << 570.0 << 1200.0 << 1200.0;
        QTest::newRow("the upper bound still holds") << 570.0 << 5001.0 << 5000.0;
    }
    void lowerBoundMakesRoomForTheButtonRow() {
        QFETCH(double, frame);
        QFETCH(double, height);
        QFETCH(double, corrected);
        Strip s(7000, height);
        s.tk.frame = frame;
        s.runPass();
        QCOMPARE(s.tk.height, corrected);
        QCOMPARE(s.callsOf(QStringLiteral("setWindowHeight")), corrected == height ? 0 : 1);
        QCOMPARE(window::lowestWindowHeight(s.tk), std::max(720.0, frame + 330));
    }

    // Setting the height runs the pass again from inside the setter; the
    // inner pass lays the columns out and the outer one does it once more,
    // to the same layout as a single pass at the corrected height.
    void correctedHeightLaysOutTwiceToTheSameLayout_data() {
        QTest::addColumn<double>("height");
        QTest::newRow("too low") << 300.0;
        QTest::newRow("too high") << 9000.0;
    }
    void correctedHeightLaysOutTwiceToTheSameLayout() {
        QFETCH(double, height);
        Strip single(13725, height < 720 ? 720 : 5000);
        single.runPass();

        Strip s(13725, height);
        s.scatterColumns();
        s.runPass();
        QCOMPARE(s.tk.resizeRuns, 1);
        QCOMPARE(s.tk.maxResizeDepth, 1);
        // Inner pass: everything after the set up to the outer pass's columns.
        const int set = s.tk.calls.indexOf(QStringLiteral("setWindowHeight"));
        QCOMPARE(s.tk.calls.indexOf(QStringLiteral("setColumnLeft 0")), set + 1);
        QCOMPARE(s.callsOf(QStringLiteral("setColumnLeft 0")), 2);
        QCOMPARE(s.callsOf(QStringLiteral("setColumnWidth 9")), 2);
        for (int i = 0; i < kColumnCount; ++i) {
            QCOMPARE(s.tk.columns[i].left, single.tk.columns[i].left);
            QCOMPARE(s.tk.columns[i].width, single.tk.columns[i].width);
        }
    }

    // A minimized window reports a height below 720 and refuses a new one:
    // the pass ends at its first step and nothing changes.
    void minimizedChangesNothing() {
        Strip s(7000, 2000);
        s.tk.minimized = true;
        s.scatterColumns();
        const auto before = s.tk.columns;
        s.runPass();
        QCOMPARE(s.tk.height, 2000.0);
        for (int i = 0; i < kColumnCount; ++i) {
            QCOMPARE(s.tk.columns[i].left, before[i].left);
            QCOMPARE(s.tk.columns[i].width, before[i].width);
        }
        QCOMPARE(s.tk.calls, QStringList{QStringLiteral("setWindowHeight")});

        s.tk.minimized = false;  // restored: a normal pass
        s.runPass();
        QCOMPARE(s.tk.columns[9].left, 6375.0f);
        QCOMPARE(s.tk.columns[9].width, 530.0f);
    }

    // For every width from 1700 up, the columns fill 1560 .. W - 95 with
    // 5 twips between neighbours.
    void columnsEndAtWMinus95WithFiveTwipGaps_data() {
        QTest::addColumn<double>("W");
        for (double w : {1700.0, 1700.5, 1701.0, 1749.0, 2000.0, 4567.0, 9999.0, 13605.0, 13635.0,
                         13725.0, 24000.0, 32767.0, 99999.0})
            QTest::newRow(QByteArray::number(w).constData()) << w;
    }
    void columnsEndAtWMinus95WithFiveTwipGaps() {
        QFETCH(double, W);
        Strip s(W, 720);
        s.runPass();
        // The boxes hold 32-bit floats: allow for their rounding.
        const double slack = W * 1e-6;
        const auto& c = s.tk.columns;
        QCOMPARE(c[0].left, 1560.0f);
        QVERIFY2(std::abs(c[9].left + c[9].width - (W - 95)) <= slack,
                 qPrintable(QStringLiteral("right edge %1").arg(c[9].left + c[9].width)));
        for (int i = 0; i + 1 < kColumnCount; ++i) {
            QVERIFY(c[i].width >= 0);
            QCOMPARE(c[i].width, c[i + 1].width);
            const double gap = c[i + 1].left - (double(c[i].left) + c[i].width);
            QVERIFY2(std::abs(gap - 5) <= slack, qPrintable(QStringLiteral("gap %1").arg(gap)));
        }
    }

    // The width is read afresh before each Left and each Width: a window
    // whose width moves on under the pass gives each step the width it read.
    void widthIsReadBeforeEveryStep() {
        struct GrowingToolkit : FakeToolkit {
            mutable int reads = 0;
            double windowWidth() const override { return 7000 + 10 * reads++; }
        } tk;
        window::runResizePass(tk, tk);
        QCOMPARE(tk.reads, 2 * kColumnCount);
        for (int i = 0; i < kColumnCount; ++i) {
            const double leftW = 7000 + 10 * (2 * i), widthW = leftW + 10;
            QCOMPARE(tk.columns[i].left, float((leftW - 1650) / 10 * i + 1560));
            QCOMPARE(tk.columns[i].width, float((widthW - 1650) / 10 - 5));
        }
    }

    // No step of the pass moves a button or touches anything but the
    // window's height and the columns' Left and Width.
    void passTouchesOnlyHeightAndColumns() {
        Strip s(13725, 100);
        s.runPass();
        for (const QString& call : s.tk.calls)
            QVERIFY2(call == QLatin1String("setWindowHeight") ||
                         call.startsWith(QLatin1String("setColumnLeft ")) ||
                         call.startsWith(QLatin1String("setColumnWidth ")),
                     qPrintable(call));
    }
};

QTEST_GUILESS_MAIN(TestResizePass)
#include "test_resize_pass.moc"
