// SPDX-License-Identifier: MIT
#include <QTest>

#include "platform/frame_negotiation.h"

using Report = FrameNegotiation::Report;
Q_DECLARE_METATYPE(Report)

namespace {

// openbox's frame: a pixel each side, a 20-pixel title bar, 5 below.
const QMargins kOpenbox(1, 20, 1, 5);
const QRect kCreated(0, 0, 907, 22);

OuterParts all(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}
QRect inside(const QRect& outer, const QMargins& m) {
    return outer.marginsRemoved(m);
}

}  // namespace

// The negotiation fed with the answers an X server and its window manager
// give, in the orders seen: what the strip reads, and what it asks for.
class TestFrameNegotiation : public QObject {
    Q_OBJECT

private slots:
    // Asked for before the window is framed: the request stands in for the
    // frame and is asked for as a client area once the frame is known; a
    // report of the state before, which may still be on its way, changes
    // nothing; the report of the asked area ends the request.
    void askedBeforeTheFrameIsAskedOnceItIsKnown_data() {
        QTest::addColumn<QRect>("outer");
        QTest::newRow("corner") << QRect(0, 0, 600, 100);
        QTest::newRow("top 0") << QRect(200, 0, 909, 48);
        QTest::newRow("left 0") << QRect(0, 100, 909, 48);
        QTest::newRow("inside") << QRect(1, 1, 600, 100);
    }
    void askedBeforeTheFrameIsAskedOnceItIsKnown() {
        QFETCH(QRect, outer);
        FrameNegotiation n(kCreated);
        QCOMPARE(n.ask(all(outer)), std::nullopt);
        QCOMPARE(n.outer(), outer);
        // Mapped where the toolkit put the client area, before the frame.
        QCOMPARE(n.reported(QRect(outer.topLeft(), outer.size()), false), Report::Unasked);
        QCOMPARE(n.outer(), outer);
        const std::optional<QRect> asked = n.frameLearnt(kOpenbox);
        QCOMPARE(asked, inside(outer, kOpenbox));
        QCOMPARE(n.outer(), outer);
        QCOMPARE(n.reported(QRect(outer.topLeft(), outer.size()), true), Report::Waiting);
        QCOMPARE(n.outer(), outer);
        QCOMPARE(n.reported(*asked, true), Report::Granted);
        QCOMPARE(n.outer(), outer);
        QVERIFY(!n.waiting());
    }

    // A place asked for where the window already stands is still asked for:
    // the window manager would otherwise put the window where it likes.
    void placeAtTheCreatedPlaceIsStillAsked() {
        FrameNegotiation n(kCreated);
        n.ask({0, 0, std::nullopt, std::nullopt});
        n.reported(kCreated, false);
        QCOMPARE(n.frameLearnt(kOpenbox), QRect(1, 20, 907, 22));
    }

    // What nobody asked for keeps what the window system gives: the client
    // area's size, with the frame around it.
    void unaskedSizeKeepsTheClientArea() {
        FrameNegotiation n(kCreated);
        n.ask({std::nullopt, std::nullopt, std::nullopt, 48});
        n.reported(QRect(345, 460, 907, 48), false);
        QCOMPARE(n.frameLearnt(kOpenbox), QRect(345, 460, 907, 23));
        QCOMPARE(n.reported(QRect(345, 460, 907, 23), true), Report::Granted);
        QCOMPARE(n.outer(), QRect(344, 440, 909, 48));
    }

    // The window manager answers with a state of its own: that stands.
    void anotherAnswerIsTheWindowManagers() {
        FrameNegotiation n(kCreated);
        n.reported(QRect(11, 30, 907, 22), false);
        n.frameLearnt(kOpenbox);
        const std::optional<QRect> asked = n.ask({10, 10, 600, 100});
        QCOMPARE(asked, QRect(11, 30, 598, 75));
        QCOMPARE(n.reported(QRect(11, 30, 598, 50), true), Report::Refused);
        QCOMPARE(n.outer(), QRect(10, 10, 600, 75));
        QVERIFY(!n.waiting());
    }

    // An answer that shows the state before the request is not taken as a
    // refusal, a report made before the request reached the server is no
    // answer at all; only giving up ends such a request, and only once the
    // window manager has answered something.
    void theStateBeforeIsRefusedOnlyWhenGivenUp() {
        FrameNegotiation n(kCreated);
        const QRect dragged(41, 50, 907, 20);
        n.reported(QRect(41, 50, 907, 22), false);
        n.frameLearnt(kOpenbox);
        n.reported(dragged, false);
        QCOMPARE(n.ask({std::nullopt, std::nullopt, std::nullopt, 48}), QRect(41, 50, 907, 23));
        QCOMPARE(n.giveUp(), Report::Waiting);  // nothing answered yet
        QCOMPARE(n.reported(dragged, false), Report::Waiting);
        QCOMPARE(n.giveUp(), Report::Waiting);
        QCOMPARE(n.reported(dragged, true), Report::Waiting);
        QCOMPARE(n.outer().height(), 48);
        QCOMPARE(n.giveUp(), Report::Refused);
        QCOMPARE(n.outer().height(), 45);
    }

    // The user moves the window: nothing was asked, the report stands.
    void aMoveByTheUserStands() {
        FrameNegotiation n(kCreated);
        n.reported(QRect(101, 120, 907, 23), false);
        n.frameLearnt(kOpenbox);
        QCOMPARE(n.reported(QRect(1, 20, 907, 23), true), Report::Unasked);
        QCOMPARE(n.outer().topLeft(), QPoint(0, 0));
    }

    // No window manager: the outer frame goes to the client area; one that
    // comes later frames it, and the outer frame is asked for again inside
    // its frame, wherever it put the client area (gravity) - unless someone
    // sized the window in between.
    void aLateWindowManagerGetsTheOuterFrameAgain_data() {
        QTest::addColumn<QRect>("framedAt");
        QTest::addColumn<bool>("sizedBetween");
        QTest::addColumn<QRect>("reasked");
        const QRect none;
        QTest::newRow("static") << QRect(100, 100, 915, 100) << false << QRect(101, 120, 913, 75);
        QTest::newRow("north-west")
            << QRect(101, 120, 915, 100) << false << QRect(101, 120, 913, 75);
        QTest::newRow("sized between") << QRect(101, 120, 700, 100) << true << none;
    }
    void aLateWindowManagerGetsTheOuterFrameAgain() {
        QFETCH(QRect, framedAt);
        QFETCH(bool, sizedBetween);
        QFETCH(QRect, reasked);
        FrameNegotiation n(kCreated);
        const QRect outer(100, 100, 915, 100);
        n.ask(all(outer));
        n.clientBeforeMapping(outer);
        n.reported(outer, false);
        QCOMPARE(n.frameLearnt(QMargins()), std::nullopt);  // already there
        QCOMPARE(n.outer(), outer);
        if (sizedBetween)
            n.reported(QRect(100, 100, 700, 100), false);
        n.reported(framedAt, false);
        const std::optional<QRect> asked = n.frameLearnt(kOpenbox);
        if (reasked.isNull()) {
            QCOMPARE(asked, std::nullopt);
            return;
        }
        QCOMPARE(asked, reasked);
        QCOMPARE(n.outer(), outer);
        QCOMPARE(n.reported(reasked, true), Report::Granted);
        QCOMPARE(n.outer(), outer);
    }

    // A width nobody asked for is cut to the screen's available width, and
    // the window moved into it where it would stand out; a width asked for
    // stands as asked.
    void anUnaskedWidthIsCutToTheScreen_data() {
        QTest::addColumn<QRect>("mappedAt");
        QTest::addColumn<std::optional<int>>("askedWidth");
        QTest::addColumn<QRect>("expected");
        const QRect client(0, 20, 1814, 44);
        QTest::newRow("cut") << client << std::optional<int>() << QRect(0, 0, 1600, 69);
        QTest::newRow("cut and moved")
            << QRect(300, 20, 1814, 44) << std::optional<int>() << QRect(0, 0, 1600, 69);
        QTest::newRow("narrower stays")
            << QRect(300, 20, 1000, 44) << std::optional<int>() << QRect(299, 0, 1002, 69);
        QTest::newRow("asked stays")
            << client << std::optional<int>(1900) << QRect(-1, 0, 1900, 69);
    }
    void anUnaskedWidthIsCutToTheScreen() {
        QFETCH(QRect, mappedAt);
        QFETCH(std::optional<int>, askedWidth);
        QFETCH(QRect, expected);
        FrameNegotiation n(mappedAt);
        if (askedWidth)
            n.ask({std::nullopt, std::nullopt, askedWidth, std::nullopt});
        n.fitUnaskedWidthInto(QRect(0, 0, 1600, 900));
        n.reported(mappedAt, false);
        const std::optional<QRect> asked = n.frameLearnt(kOpenbox);
        if (asked)
            n.reported(*asked, true);
        QCOMPARE(n.outer(), expected);
    }

    // The client area is never asked for empty: Qt unmaps such a window.
    void theClientAreaKeepsAPixel() {
        FrameNegotiation n(kCreated);
        n.frameLearnt(kOpenbox);
        QCOMPARE(n.ask({0, 0, 0, 0}), QRect(1, 20, 1, 1));
    }

    // The frame read from the window manager's own window: the sides it
    // has around the client area, none while it is not laid out around it
    // yet (openbox's frame window right after it reparented the strip).
    void theFrameWindowGivesAFrameOnlyAroundTheClient_data() {
        QTest::addColumn<QRect>("frameWindow");
        QTest::addColumn<QRect>("client");
        QTest::addColumn<std::optional<QMargins>>("frame");
        const QRect client(101, 120, 913, 75);
        QTest::newRow("laid out") << QRect(100, 100, 915, 100) << client
                                  << std::optional<QMargins>(kOpenbox);
        QTest::newRow("no sides") << client << client << std::optional<QMargins>(QMargins());
        QTest::newRow("just reparented")
            << QRect(0, 0, 1, 1) << QRect(0, 0, 915, 100) << std::optional<QMargins>();
        QTest::newRow("placed, not yet sized")
            << QRect(100, 100, 915, 100) << QRect(101, 120, 915, 100) << std::optional<QMargins>();
        QTest::newRow("elsewhere")
            << QRect(500, 100, 915, 100) << client << std::optional<QMargins>();
    }
    void theFrameWindowGivesAFrameOnlyAroundTheClient() {
        QFETCH(QRect, frameWindow);
        QFETCH(QRect, client);
        QFETCH(std::optional<QMargins>, frame);
        QCOMPARE(frameAround(frameWindow, client), frame);
    }

    // A frame window with a wide margin on every side is a shadow, not a
    // border: weston's XWayland frame (38 at the sides and below, 59 above).
    void aShadowIsNoBorder_data() {
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<bool>("shadow");
        QTest::newRow("openbox") << kOpenbox << false;
        QTest::newRow("no frame") << QMargins() << false;
        QTest::newRow("weston's XWayland frame") << QMargins(38, 59, 38, 38) << true;
        QTest::newRow("just the bound") << QMargins(24, 24, 24, 24) << true;
        QTest::newRow("thick sides, thin bottom") << QMargins(30, 40, 30, 5) << false;
        QTest::newRow("a thick left border only") << QMargins(40, 20, 1, 40) << false;
        QTest::newRow("23 below") << QMargins(38, 59, 38, 23) << false;
    }
    void aShadowIsNoBorder() {
        QFETCH(QMargins, frame);
        QFETCH(bool, shadow);
        QCOMPARE(holdsInvisibleMargin(frame), shadow);
    }

    // Where the request puts a client area with the frame around it, for
    // each gravity the window can have.
    void requestedPlaceFollowsTheGravity_data() {
        QTest::addColumn<int>("gravity");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("static") << 10 << QPoint(101, 120);
        QTest::newRow("north-west") << 1 << QPoint(100, 100);
        QTest::newRow("unset") << 0 << QPoint(100, 100);
        QTest::newRow("north") << 2 << QPoint(101, 100);
        QTest::newRow("centre") << 5 << QPoint(101, 113);  // a half pixel up
        QTest::newRow("south-east") << 9 << QPoint(102, 125);
    }
    void requestedPlaceFollowsTheGravity() {
        QFETCH(int, gravity);
        QFETCH(QPoint, place);
        QCOMPARE(requestedPlace(QRect(101, 120, 913, 75), kOpenbox, gravity), place);
    }
};

QTEST_GUILESS_MAIN(TestFrameNegotiation)
#include "test_frame_negotiation.moc"
