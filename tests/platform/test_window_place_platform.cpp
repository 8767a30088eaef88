// SPDX-License-Identifier: MIT
#include <QGuiApplication>
#include <QtTest>

#include "platform/window_place_platform.h"
#include "qt/qt_toolkit.h"

// Which of Qt's platforms let the strip know and choose its place.
class TestWindowPlacePlatform : public QObject {
    Q_OBJECT

private slots:
    void platformTellsThePlace_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("tells");
        QTest::newRow("X11") << "xcb" << true;
        QTest::newRow("Wayland") << "wayland" << false;
        QTest::newRow("Wayland with EGL") << "wayland-egl" << false;
        QTest::newRow("Wayland on XComposite") << "wayland-xcomposite-glx" << false;
        QTest::newRow("offscreen") << "offscreen" << true;
        QTest::newRow("a name that only begins alike") << "waylandish" << true;
    }
    void platformTellsThePlace() {
        QFETCH(QString, platform);
        QFETCH(bool, tells);
        QCOMPARE(platformTellsWindowPlace(platform), tells);
    }

    // The toolkit answers for the platform the program runs on.
    void theToolkitAsksThePlatformItRunsOn() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QtToolkit tk;
        QVERIFY(tk.placeIsKnown());
    }
};

QTEST_MAIN(TestWindowPlacePlatform)
#include "test_window_place_platform.moc"
