// SPDX-License-Identifier: MIT
#include <QResizeEvent>
#include <QWidget>
#include <QtTest>

#include "platform/widget_frame.h"

// The frame where Qt does not run on X11, on Qt's offscreen platform at
// twice the scale (set before the application is made): no frame margins,
// so the client area takes the outer size asked for.
class TestWidgetFrame : public QObject {
    Q_OBJECT

    // A window that passes on what it hears, as MainWindow does.
    struct Widget : QWidget {
        WidgetFrame* frame = nullptr;
        bool event(QEvent* e) override {
            const bool result = QWidget::event(e);
            if (frame)
                frame->afterEvent(e);
            return result;
        }
        void resizeEvent(QResizeEvent* e) override {
            QWidget::resizeEvent(e);
            if (frame)
                frame->resized(e->spontaneous());
        }
    };
    struct Window {
        Widget widget;
        WidgetFrame frame{widget};
        Window() {
            widget.resize(300, 40);
            widget.frame = &frame;
        }
        ~Window() { widget.frame = nullptr; }
        void show() {
            widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&widget));
        }
    };

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    // Before the window is framed what was asked for stands in for the
    // frame; once the frame is known, the asked size is the outer one.
    void askedBeforeFramingStands() {
        Window w;
        w.frame.ask(QRect(40, 30, 500, 60), true);
        QCOMPARE(w.frame.outer(), QRect(40, 30, 500, 60));
        QCOMPARE(w.widget.size(), QSize(500, 60));
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.frame.isFramed(), 10000);
        const QMargins m = w.frame.frame();
        QCOMPARE(w.frame.outer().size(), QSize(500, 60));
        QCOMPARE(w.widget.size().grownBy(m), QSize(500, 60));
    }

    // Qt never maps a window with an empty client area: a pixel each way.
    void clientAreaKeepsAPixel_data() {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QSize>("client");
        QTest::newRow("empty") << QSize(0, 0) << QSize(1, 1);
        QTest::newRow("no height") << QSize(200, 0) << QSize(200, 1);
        QTest::newRow("negative") << QSize(-5, 30) << QSize(1, 30);
    }
    void clientAreaKeepsAPixel() {
        QFETCH(QSize, outer);
        QFETCH(QSize, client);
        Window w;
        w.frame.ask(QRect(QPoint(10, 10), outer), false);
        QCOMPARE(w.widget.size(), client);
    }

    // At a scale but 1 a client area up to two pixels larger than asked is
    // the platform's rounding: the outer size asked for stands. Any other
    // size is the window's own, and stays so.
    void roundingKeepsTheAskedSize_data() {
        QTest::addColumn<QSize>("grown");  // the client area given, less the one asked
        QTest::addColumn<bool>("asked");
        QTest::newRow("as asked") << QSize(0, 0) << true;
        QTest::newRow("a pixel more") << QSize(1, 1) << true;
        QTest::newRow("two more") << QSize(2, 2) << true;
        QTest::newRow("three more") << QSize(3, 0) << false;
        QTest::newRow("a pixel less") << QSize(-1, 0) << false;
        QTest::newRow("the user's drag") << QSize(200, 30) << false;
    }
    void roundingKeepsTheAskedSize() {
        QFETCH(QSize, grown);
        QFETCH(bool, asked);
        Window w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.frame.isFramed(), 10000);
        const QMargins m = w.frame.frame();
        w.frame.ask(QRect(20, 20, 500, 60), false);
        const QSize client = w.widget.size();
        QCOMPARE(client.grownBy(m), QSize(500, 60));
        w.widget.resize(client + grown);
        QCOMPARE(w.frame.outer().size(), asked ? QSize(500, 60) : (client + grown).grownBy(m));
        // Sized otherwise once, the asked size is gone for good.
        if (!asked) {
            w.widget.resize(client + QSize(1, 1));
            QCOMPARE(w.frame.outer().size(), (client + QSize(1, 1)).grownBy(m));
        }
    }

    // Qt's offscreen platform tells the window its place and draws no frame:
    // there is no screen edge to keep the frame's buttons within.
    void offscreenKeepsAnUnstoredWidth() {
        Window w;
        w.frame.fitUnaskedWidthInto(QRect(0, 0, 200, 300));
        QCOMPARE(w.frame.outer().width(), 300);
    }
};

int main(int argc, char* argv[]) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestWidgetFrame test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_widget_frame.moc"
