/*
 * Sends mouse, key and focus events to the column boxes and checks which text ends up selected,
 * who has the focus and what a drag carries. Each test builds its own toolkit and controller with
 * a spy between them: the toolkit reports its events to the spy, which hands them on to the
 * controller and notes the drags that start. The window has to be active before events are sent,
 * as the focus checks depend on it. Texts are set and read through the toolkit with CR LF breaks,
 * while selections are read from the box's own cursor.
 */
#include <QAbstractButton>
#include <QDrag>
#include <QMimeData>
#include <QtTest>

#include "controller/strip_controller.h"
#include "qt/qt_toolkit.h"

namespace {

// Forwards every event to the window's logic and records the drags: the
// column and the effects the logic allows.
class DragSpy final : public StripEvents {
public:
    // Only a reference is kept, so the logic must outlive the spy.
    explicit DragSpy(StripEvents& inner) : inner_(inner) {}
    struct Drag {
        int index;
        Qt::DropActions allowed;
    };
    std::vector<Drag> drags;

    void Form_Load() override { inner_.Form_Load(); }
    void Form_Resize() override { inner_.Form_Resize(); }
    void Form_Unload() override { inner_.Form_Unload(); }
    void timStartup_Timer() override { inner_.timStartup_Timer(); }
    void cmdLoad_Click() override { inner_.cmdLoad_Click(); }
    void cmdSave_Click() override { inner_.cmdSave_Click(); }
    void cmdFront_Click() override { inner_.cmdFront_Click(); }
    void cmdNoteNo_Click() override { inner_.cmdNoteNo_Click(); }
    void cmdMemoNo_Click() override { inner_.cmdMemoNo_Click(); }
    void rtbText_Click(int i) override { inner_.rtbText_Click(i); }
    void rtbText_GotFocus(int i) override { inner_.rtbText_GotFocus(i); }
    void rtbText_LostFocus(int i) override { inner_.rtbText_LostFocus(i); }
    void rtbText_MouseDown(int i) override { inner_.rtbText_MouseDown(i); }
    void rtbText_OLEStartDrag(int i, Qt::DropActions& allowed) override {
        // The logic runs first because it sets the allowed effects through the reference; recorded
        // earlier, they would be those from before its decision.
        inner_.rtbText_OLEStartDrag(i, allowed);
        drags.push_back({i, allowed});
        // Where the drag runs a loop of its own, until the button is released.
        QTimer::singleShot(50, [] {
            // The release goes to the widget under the pointer, if there is one. Escape follows in
            // either case, so a drag that is still running is cancelled and the test does not
            // hang.
            if (QWidget* w = QApplication::widgetAt(QCursor::pos()))
                QTest::mouseRelease(w, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
    }

private:
    StripEvents& inner_;
};

struct Strip {
    // The order of these members matters: the controller is built on the toolkit and the spy on
    // the controller, and they are destroyed in reverse.
    QtToolkit tk;
    StripController form{tk};
    DragSpy spy{form};
    Strip() {
        tk.start(spy);
        QApplication::setActiveWindow(&tk.window());
        // A widget has the focus only while its window is active, so every test waits for that
        // before it presses anything.
        QVERIFY(QTest::qWaitForWindowActive(&tk.window()));
    }
    ColumnBox* col(int i) { return tk.window().column(i); }
};

bool wholeTextSelected(ColumnBox* b) {
    const QTextCursor c = b->textCursor();
    // Qt counts the closing paragraph mark as a character, so "seven" counts 6 and its selection
    // ends at 5. An empty column passes as well, with 0 and 0, so its test asks hasSelection()
    // instead.
    return c.selectionStart() == 0 && c.selectionEnd() == b->document()->characterCount() - 1;
}

bool noSelectionCaretAtStart(ColumnBox* b) {
    const QTextCursor c = b->textCursor();
    return !c.hasSelection() && c.position() == 0;
}

}  // namespace

// Presses, clicks, focus and drags on the real column boxes, offscreen.
class TestColumnBox : public QObject {
    Q_OBJECT

private slots:
    void pressSelectsWholeTextAndClearsThePreviousColumn_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void pressSelectsWholeTextAndClearsThePreviousColumn() {
        QFETCH(Qt::MouseButton, button);
        Strip s;
        s.tk.setColumnText(3, QStringLiteral("three\r\nlines\r\nhere"));
        s.tk.setColumnText(7, QStringLiteral("seven"));
        // Column 7 is selected first so that there is something for the press on column 3 to
        // clear.
        s.tk.focusColumn(7);
        QVERIFY(wholeTextSelected(s.col(7)));

        // The button is held down while the checks run, which shows that the press alone selects.
        // The later check shows that the release does not undo it. Mouse events go to the
        // viewport, where a scroll area receives them.
        QTest::mousePress(s.col(3)->viewport(), button, {}, QPoint(10, 5));
        QVERIFY(s.col(3)->hasFocus());
        QVERIFY(wholeTextSelected(s.col(3)));
        QVERIFY(noSelectionCaretAtStart(s.col(7)));
        QTest::mouseRelease(s.col(3)->viewport(), button, {}, QPoint(10, 5));
        QVERIFY(wholeTextSelected(s.col(3)));
    }

    void clickKeepsAllSelectedAndTypingReplacesIt() {
        Strip s;
        s.tk.setColumnText(5, QStringLiteral("old snippet\r\nsecond"));
        QTest::mouseClick(s.col(5)->viewport(), Qt::LeftButton, {}, QPoint(20, 4));
        QVERIFY(wholeTextSelected(s.col(5)));
        QTest::keyClicks(s.col(5), QStringLiteral("x"));
        QCOMPARE(s.tk.columnText(5), QStringLiteral("x"));
        // Zero is Qt's value for no limit on the number of lines.
        QCOMPARE(s.col(5)->maximumBlockCount(), 0);  // no limit cuts a long text short
    }

    void emptyColumnTakesFocusAndStartsNoDrag() {
        Strip s;
        QTest::mousePress(s.col(2)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(s.col(2)->hasFocus());
        QVERIFY(!s.col(2)->textCursor().hasSelection());
        // The move covers 55 pixels, well over Qt's default drag distance of 10, so it is the
        // missing text that keeps a drag from starting.
        QTest::mouseMove(s.col(2)->viewport(), QPoint(60, 5));
        QTest::mouseRelease(s.col(2)->viewport(), Qt::LeftButton, {}, QPoint(60, 5));
        QVERIFY(s.spy.drags.empty());
    }

    void dragCarriesTheWholeMultiLineTextAsCopyOnly() {
        Strip s;
        const QString text = QStringLiteral("一行目\r\n二行目\r\nthird");
        s.tk.setColumnText(1, text);
        QWidget* vp = s.col(1)->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(5, 5));
        // Three times the drag distance passes the threshold whatever the platform sets it to.
        QTest::mouseMove(vp, QPoint(5 + 3 * QApplication::startDragDistance(), 5));
        // The count comes first because the lines below read the first entry, which must exist.
        QCOMPARE(s.spy.drags.size(), std::size_t(1));
        QCOMPARE(s.spy.drags[0].index, 1);
        // The drag carries plain text with LF breaks, which the platform
        // turns into its own.
        const auto* drag = s.col(1)->findChild<QDrag*>();
        QVERIFY(drag);
        QCOMPARE(drag->mimeData()->text(), QStringLiteral("一行目\n二行目\nthird"));
        QCOMPARE(s.spy.drags[0].allowed, Qt::DropActions(Qt::CopyAction));
        // A copy leaves the source as it was, with its CR LF breaks.
        QCOMPARE(s.tk.columnText(1), text);
    }

    void tabFromTheNoteButtonSelectsColumnZero() {
        Strip s;
        s.tk.setColumnText(0, QStringLiteral("first column"));
        // The column is reached by keyboard, without a press, so the selection has to come from
        // gaining the focus.
        s.tk.window().button(strip::Button::Note)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s.tk.window().button(strip::Button::Note), Qt::Key_Tab);
        QVERIFY(s.col(0)->hasFocus());
        QVERIFY(wholeTextSelected(s.col(0)));
    }

    void buttonClickClearsTheColumnsSelection() {
        Strip s;
        s.tk.setColumnText(4, QStringLiteral("selected"));
        QTest::mouseClick(s.col(4)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(wholeTextSelected(s.col(4)));
        // The selection is lost to a button here, not to another column as in the first test.
        QTest::mouseClick(s.tk.window().button(strip::Button::OnTop), Qt::LeftButton);
        QVERIFY(noSelectionCaretAtStart(s.col(4)));
    }

    void windowActivationIsNoFocusChange() {
        Strip s;
        s.tk.setColumnText(6, QStringLiteral("kept"));
        s.tk.focusColumn(6);
        // This is the event a box gets when the user changes to another window. Sent directly, it
        // leaves the real focus where it is and is handled before the next line, so the check can
        // follow at once.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(s.col(6), &out);
        QVERIFY(wholeTextSelected(s.col(6)));
    }
};

QTEST_MAIN(TestColumnBox)
#include "test_column_box.moc"
