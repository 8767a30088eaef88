// SPDX-License-Identifier: MIT
#include <QAbstractButton>
#include <QWindow>
#include <QtTest>

#include "support/started_strip.h"

// The real strip window, offscreen: real Qt events on the real widgets.
class TestStrip : public QObject {
    Q_OBJECT

    // Types any text, Japanese included, as key presses with that text.
    static void type(QWidget* w, const QString& text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

private slots:
    void noteButtonSwitchesTheRealColumns() {
        StartedStrip s;
        ColumnBox* col0 = s.tk.window().column(0);
        col0->setFocus();
        QTest::keyClicks(col0, QStringLiteral("abc"));
        QTest::keyClick(col0, Qt::Key_Return);
        type(col0, QStringLiteral("日本"));
        QCOMPARE(s.tk.columnText(0), QStringLiteral("abc\r\n日本"));

        s.clickNoteButton();
        QCOMPARE(s.form.state().slotStore.note(), 1);
        QCOMPARE(s.tk.columnText(0), QString());
        QCOMPARE(s.form.state().slotStore.text(0), QStringLiteral("abc\r\n日本"));
        for (int i = 0; i < 4; ++i) s.clickNoteButton();
        QCOMPARE(s.form.state().slotStore.note(), 0);
        QCOMPARE(col0->toPlainText(), QStringLiteral("abc\n日本"));
        QCOMPARE(s.tk.columnText(0), QStringLiteral("abc\r\n日本"));
    }

    void unEditedTextReadsBackAsSet_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n");
        QTest::newRow("lone LF") << QStringLiteral("a\nb");
        QTest::newRow("lone CR") << QStringLiteral("a\rb");
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0b");
        QTest::newRow("empty") << QString();
    }
    void unEditedTextReadsBackAsSet() {
        QFETCH(QString, text);
        StartedStrip s;
        s.tk.setColumnText(4, text);
        QCOMPARE(s.tk.columnText(4), text);
    }

    // Each line break of a text set, whichever its form, shows as one break.
    void lineBreaksShowOnceEach_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringLiteral("a\nb\n");
        QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\nb");
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\n\nb");
        QTest::newRow("LF CR") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\nb");
        QTest::newRow("CR first and last") << QStringLiteral("\ra\r") << QStringLiteral("\na\n");
        QTest::newRow("CR LF first") << QStringLiteral("\r\nx") << QStringLiteral("\nx");
        QTest::newRow("none") << QStringLiteral("日本") << QStringLiteral("日本");
    }
    void lineBreaksShowOnceEach() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        StartedStrip s;
        s.tk.setColumnText(1, text);
        QCOMPARE(s.tk.window().column(1)->toPlainText(), shown);
        QCOMPARE(s.tk.columnText(1), text);
    }

    void editedTextReadsWithCrLf() {
        StartedStrip s;
        s.tk.setColumnText(2, QStringLiteral("x\ny"));
        ColumnBox* box = s.tk.window().column(2);
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);  // a line break inside a block
        QTest::keyClicks(box, QStringLiteral("z"));
        QCOMPARE(s.tk.columnText(2), QStringLiteral("x\r\ny\r\nz"));
    }

    void frontButtonSwitchesInPlace() {
        StartedStrip s;
        s.tk.setColumnText(3, QStringLiteral("kept"));
        s.tk.focusColumn(3);
        MainWindow& w = s.tk.window();
        const WId before = w.winId();
        QVERIFY(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint);  // started on top
        for (bool onTop : {false, true}) {
            QTest::mouseClick(w.button(window::Button::OnTop), Qt::LeftButton);
            QCOMPARE(bool(w.windowHandle()->flags() & Qt::WindowStaysOnTopHint), onTop);
            QCOMPARE(bool(w.windowFlags() & Qt::WindowStaysOnTopHint), onTop);
            QCOMPARE(w.winId(), before);  // not re-created
            QVERIFY(w.isVisible());
            QCOMPARE(s.tk.columnText(3), QStringLiteral("kept"));
            QCOMPARE(int(s.form.state().FrontSW), onTop ? 1 : -1);
        }
    }

    // A switch only chooses among the button pictures built at start-up: after
    // a round of the five notes and two front clicks the buttons show the very
    // icons they showed before, so nothing new reaches Qt's pixmap cache.
    void aSwitchShowsPicturesBuiltOnce() {
        StartedStrip s;
        MainWindow& w = s.tk.window();
        const qint64 note = w.button(window::Button::Note)->icon().cacheKey();
        const qint64 front = w.button(window::Button::OnTop)->icon().cacheKey();
        s.clickNoteButton();
        QVERIFY(w.button(window::Button::Note)->icon().cacheKey() != note);
        for (int i = 0; i < 4; ++i) s.clickNoteButton();
        QCOMPARE(w.button(window::Button::Note)->icon().cacheKey(), note);
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(w.button(window::Button::OnTop), Qt::LeftButton);
        QCOMPARE(w.button(window::Button::OnTop)->icon().cacheKey(), front);
    }

    // Qt never maps a top-level window whose client area is empty, and unmaps
    // one that becomes empty; nothing could close it then. Whatever outer size
    // is asked for, the window keeps at least a pixel each way and stays shown.
    void aSizeWithoutClientAreaLeavesTheWindowShown_data() {
        QTest::addColumn<QString>("extent");
        QTest::addColumn<double>("twips");
        QTest::addColumn<bool>("beforeShowing");
        for (bool before : {true, false}) {
            const char* when = before ? "before showing" : "while shown";
            QTest::addRow("width 0, %s", when) << QStringLiteral("width") << 0.0 << before;
            QTest::addRow("width 7, %s", when) << QStringLiteral("width") << 7.0 << before;
            QTest::addRow("height 0, %s", when) << QStringLiteral("height") << 0.0 << before;
        }
    }
    void aSizeWithoutClientAreaLeavesTheWindowShown() {
        QFETCH(QString, extent);
        QFETCH(double, twips);
        QFETCH(bool, beforeShowing);
        QtToolkit tk;  // no events wired: the size stays as set, no resize pass corrects it
        MainWindow& w = tk.window();
        auto setExtent = [&] {
            if (extent == QLatin1String("width"))
                tk.setWindowWidth(twips);
            else
                tk.setWindowHeight(twips);
        };
        if (beforeShowing)
            setExtent();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (!beforeShowing) {
            setExtent();
            QCoreApplication::processEvents();
        }
        QVERIFY(w.windowHandle()->isVisible());
        QVERIFY(w.width() >= 1 && w.height() >= 1);
    }

    void timerTicksOnceAfterStart() {
        StartedStrip s(StartedStrip::StartupTimer::Pending);
        QVERIFY(s.tk.startupTimer().isActive());
        QCOMPARE(int(s.form.state().MaxCnt), 0);
        QTRY_COMPARE(int(s.form.state().MaxCnt), 49);
        QVERIFY(!s.tk.startupTimer().isActive());
    }

    // An edit by the user starts the one-shot recovery timer, whose tick
    // keeps the work beside the settings file; a text the program sets, a
    // note switch, or nothing happening starts no timer.
    void anEditKeepsTheWorkAfterAPause() {
        StartedStrip s;
        const QString recovery = s.tk.applicationFolder() + QStringLiteral("/Kestomi.ini.recovery");
        s.tk.setColumnText(1, QStringLiteral("set by the program"));
        s.clickNoteButton();
        QVERIFY(!s.tk.recoveryTimer().isActive());
        ColumnBox* col = s.tk.window().column(4);
        col->setFocus();
        QTest::keyClicks(col, QStringLiteral("x"));
        QVERIFY(s.tk.recoveryTimer().isActive());
        QVERIFY(s.tk.recoveryTimer().isSingleShot());
        // Keys typed on run on the same wait, not a new one each: steady
        // typing is kept within its two seconds all the same.
        QTRY_VERIFY(s.tk.recoveryTimer().remainingTime() < 1500);
        QTest::keyClicks(col, QStringLiteral("yz"));
        QVERIFY(s.tk.recoveryTimer().remainingTime() < 1500);
        QVERIFY(!QFile::exists(recovery));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 10000);
        QVERIFY(!s.tk.recoveryTimer().isActive());  // it ticks no more while nothing changes
    }
};

QTEST_MAIN(TestStrip)
#include "test_strip.moc"
