// SPDX-License-Identifier: MIT
#include <QClipboard>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "support/started_strip.h"

namespace {

// The strip with its handlers spied on, for the drags: where the offscreen
// drag runs a loop of its own, until the button is released, the drag is
// ended a moment after it started.
struct Strip : StartedStrip {
    Strip() : StartedStrip(StartupTimer::Run, Handlers::Spied) {
        spy.onDragStart = [] {
            QTimer::singleShot(50, [] {
                if (QWidget* w = QApplication::widgetAt(QCursor::pos()))
                    QTest::mouseRelease(w, Qt::LeftButton);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
        };
    }
    // The load or save button, its file dialog answered with `file`.
    void loadFrom(const QString& file) { clickAnswered(window::Button::Load, file); }
    void saveTo(const QString& file) { clickAnswered(window::Button::Save, file); }
    void clickAnswered(window::Button button, const QString& file) {
        QCOMPARE(clickAnswering(button, ModalAnswer::choose(file)), QStringList());
        QCOMPARE(form.state().BackFile, file);  // the file opened
    }
};

bool wholeTextSelected(ColumnBox* b) {
    const QTextCursor c = b->textCursor();
    return c.selectionStart() == 0 && c.selectionEnd() == b->document()->characterCount() - 1;
}

// Counts how often a scroll area's vertical bar appears or disappears, and
// how often the area changes its size. A bar that keeps coming and going is
// switched off after a number of rounds, so that a test of that fault ends
// and reports it instead of spinning for good.
class ScrollBarWatch final : public QObject {
public:
    static constexpr int kGiveUp = 50;
    explicit ScrollBarWatch(QAbstractScrollArea* area) : area_(area) {
        area->installEventFilter(this);
        area->verticalScrollBar()->installEventFilter(this);
    }
    int toggles = 0;
    int resizes = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == area_ && e->type() == QEvent::Resize)
            ++resizes;
        if (o != area_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide) &&
            ++toggles == kGiveUp)
            area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return false;
    }

private:
    QAbstractScrollArea* area_;
};

// Gathers what a widget was asked to paint.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

QAction* contextMenuAction(QMenu& menu, const char* name) {
    for (QAction* a : menu.actions())
        if (a->objectName() == QLatin1String(name))
            return a;
    return nullptr;
}

// The hidden boxes that set the width slot documents are wrapped at.
int widthSetters() {
    int n = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String("widthSetter");
    return n;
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
        s.tk.focusColumn(7);
        QVERIFY(wholeTextSelected(s.col(7)));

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
        QCOMPARE(s.col(5)->maximumBlockCount(), 0);  // no limit cuts a long text short
    }

    void emptyColumnTakesFocusAndStartsNoDrag() {
        Strip s;
        QTest::mousePress(s.col(2)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(s.col(2)->hasFocus());
        QVERIFY(!s.col(2)->textCursor().hasSelection());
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
        QTest::mouseMove(vp, QPoint(5 + 3 * QApplication::startDragDistance(), 5));
        QCOMPARE(s.spy.drags.size(), std::size_t(1));
        QCOMPARE(s.spy.drags[0].index, 1);
        // The drag carries plain text with LF breaks, which the platform
        // turns into its own.
        const auto* drag = s.col(1)->findChild<QDrag*>();
        QVERIFY(drag);
        QCOMPARE(drag->mimeData()->text(), QStringLiteral("一行目\n二行目\nthird"));
        QCOMPARE(s.spy.drags[0].allowed, Qt::DropActions(Qt::CopyAction));
        QCOMPARE(s.tk.columnText(1), text);
    }

    // A drop from another program (it has no source in this one) inserts its
    // text where it lands, as in any text box. (The offscreen platform runs no
    // drags, so drags between the columns are tested end to end.)
    void dropFromAnotherProgramInsertsItsText() {
        Strip s;
        s.tk.setColumnText(5, QStringLiteral("five"));
        QMimeData mime;
        mime.setText(QStringLiteral("+other"));
        QWidget* target = s.col(5)->viewport();
        const QPoint at(70, 6);  // right of the text: it goes at the end
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(s.tk.columnText(5), QStringLiteral("five+other"));
    }

    // Kept work brought back is an edit of the file's text: one Ctrl+Z gives
    // the file's text back, Ctrl+Shift+Z the kept one. An edited text reads
    // back with every break as CR LF, Shift+Enter's too, and every other
    // character as typed (a no-break space stays one).
    void anEditByTheProgramIsOneUndoStep() {
        Strip s;
        s.tk.setColumnText(2, QStringLiteral("file text\r\nline"));
        s.tk.editColumnText(2, QStringLiteral("kept\r\ntext\u00A0here"));
        QCOMPARE(s.tk.columnText(2), QStringLiteral("kept\r\ntext\u00A0here"));
        ColumnBox* box = s.col(2);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.tk.columnText(2), QStringLiteral("file text\r\nline"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.tk.columnText(2), QStringLiteral("kept\r\ntext\u00A0here"));
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(box, QStringLiteral("x"));
        QCOMPARE(s.tk.columnText(2), QStringLiteral("kept\r\ntext\u00A0here\r\nx"));
    }

    // A click selects the whole snippet and a keystroke replaces it; Ctrl+Z
    // brings the snippet back exactly as it was set, and Ctrl+Shift+Z the
    // keystroke again.
    void undoBringsBackTheSnippetAKeystrokeReplaced_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Enter") << QStringLiteral("ls -l\r\ncd /tmp") << int(Qt::Key_Return)
                               << QStringLiteral("\r\n");
        QTest::newRow("letter") << QStringLiteral("snippet") << int(Qt::Key_X)
                                << QStringLiteral("x");
        QTest::newRow("lone LF kept")
            << QStringLiteral("a\nb\rc") << int(Qt::Key_Y) << QStringLiteral("y");
    }
    void undoBringsBackTheSnippetAKeystrokeReplaced() {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(QString, typed);
        Strip s;
        s.tk.setColumnText(6, text);
        ColumnBox* box = s.col(6);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QVERIFY(wholeTextSelected(box));
        QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(s.tk.columnText(6), typed);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.tk.columnText(6), text);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.tk.columnText(6), typed);
    }

    // The box's own context menu offers Undo and Redo when there is something
    // to undo or redo, and they work.
    void contextMenuUndoesAndRedoes() {
        Strip s;
        s.tk.setColumnText(1, QStringLiteral("snippet"));
        ColumnBox* box = s.col(1);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClicks(box, QStringLiteral("new"));
        {
            std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
            QAction* undo = contextMenuAction(*menu, "edit-undo");
            QVERIFY(undo && undo->isEnabled());
            QVERIFY(!contextMenuAction(*menu, "edit-redo")->isEnabled());
            undo->trigger();
        }
        QCOMPARE(s.tk.columnText(1), QStringLiteral("snippet"));
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        QAction* redo = contextMenuAction(*menu, "edit-redo");
        QVERIFY(redo && redo->isEnabled());
        redo->trigger();
        QCOMPARE(s.tk.columnText(1), QStringLiteral("new"));
    }

    // Each slot keeps its own undo history in its column for the run: an
    // edit on note I is undone there after a switch to other notes and back,
    // a save in between included; another note's column has a history of its
    // own, and Ctrl+Z there undoes only what was typed there.
    void undoAfterASwitchAndBack_data() {
        QTest::addColumn<QStringList>("away");  // the steps after an edit on note I
        QTest::newRow("switch and back") << QStringList{"note", "note", "note", "note", "note"};
        QTest::newRow("switch, save, switch")
            << QStringList{"note", "save", "note", "note", "note", "note"};
        QTest::newRow("save, switch and back")
            << QStringList{"save", "note", "note", "note", "note", "note"};
    }
    void undoAfterASwitchAndBack() {
        QFETCH(QStringList, away);
        QTemporaryDir dir;
        Strip s;
        ColumnBox* box = s.col(0);
        s.tk.setColumnText(0, QStringLiteral("note one"));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClicks(box, QStringLiteral("edited"));
        for (const QString& step : away) {
            if (step == QLatin1String("save")) {
                s.saveTo(dir.filePath(QStringLiteral("memo.txt")));
                continue;
            }
            s.clickNoteButton();
            if (s.form.state().slotStore.note() != 1)
                continue;
            // Note II: nothing of note I to undo; an edit of its own.
            QCOMPARE(s.tk.columnText(0), QString());
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(s.tk.columnText(0), QString());
            QTest::keyClicks(box, QStringLiteral("two"));
        }
        QCOMPARE(s.form.state().slotStore.note(), 0);
        QCOMPARE(s.tk.columnText(0), QStringLiteral("edited"));
        QCOMPARE(box->document()->defaultFont(), box->font());
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.tk.columnText(0), QStringLiteral("note one"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(s.tk.columnText(0), QStringLiteral("edited"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.tk.columnText(0), QStringLiteral("note one"));

        s.clickNoteButton();
        QCOMPARE(s.tk.columnText(0), QStringLiteral("two"));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.tk.columnText(0), QString());
        for (int i = 0; i < 4; ++i) s.clickNoteButton();
        QCOMPARE(s.tk.columnText(0), QStringLiteral("note one"));  // the undone edit stays undone
        QCOMPARE(s.form.state().slotStore.text(10), QString());
    }

    // A load puts the file's texts into the slots, each with a new history:
    // Ctrl+Z brings back nothing typed before it, and the documents of the
    // notes not shown are gone.
    void aLoadBeginsNewHistories() {
        QTemporaryDir dir;
        const QString memo = dir.filePath(QStringLiteral("memo.txt"));
        Strip s;
        ColumnBox* box = s.col(0);
        s.tk.setColumnText(0, QStringLiteral("before"));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClicks(box, QStringLiteral("typed"));
        s.saveTo(memo);
        for (int i = 0; i < 5; ++i) s.clickNoteButton();
        QCOMPARE(box->slotDocumentCount(), 5);

        s.loadFrom(memo);
        QCOMPARE(s.tk.columnText(0), QStringLiteral("typed"));
        QCOMPARE(box->slotDocumentCount(), 1);
        QVERIFY(!box->document()->isUndoAvailable());
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.tk.columnText(0), QStringLiteral("typed"));
    }

    // A slot shown again has kept the line layouts of its text, whatever its
    // size: a paragraph laid out before the switch (here one in the middle,
    // neither at the top nor among the last lines, which a box lays out again
    // at once) still has its lines when the slot comes back, with the other
    // notes' columns empty, so without the scroll bar its text needs.
    void aSlotShownAgainKeepsItsLayout_data() {
        QTest::addColumn<int>("characters");
        QTest::newRow("a short line") << 10;
        QTest::newRow("100 kB in one paragraph") << 100 * 1024;
        QTest::newRow("1 MB in one paragraph") << 1024 * 1024;
    }
    void aSlotShownAgainKeepsItsLayout() {
        QFETCH(int, characters);
        Strip s;
        ColumnBox* box = s.col(0);
        QStringList lines;
        for (int i = 0; i < 300; ++i) lines << QStringLiteral("line %1").arg(i);
        lines[150] = QString(characters, QLatin1Char('x'));
        s.tk.showSlotText(0, 0, lines.join(QLatin1String("\r\n")));
        QTRY_VERIFY(box->verticalScrollBar()->isVisible());
        const QTextBlock middle = box->document()->findBlockByNumber(150);
        box->setTextCursor(QTextCursor(middle));
        box->ensureCursorVisible();
        box->viewport()->repaint();
        QVERIFY(middle.layout()->lineCount() > 0);
        const QPointer<QAbstractTextDocumentLayout> layout = box->document()->documentLayout();

        for (int i = 0; i < 5; ++i) {
            s.clickNoteButton();
            QTRY_COMPARE(box->verticalScrollBar()->isVisible(), s.note() == 0);
        }
        QCOMPARE(box->document(), middle.document());
        QCOMPARE(box->document()->documentLayout(), layout.data());
        QVERIFY(middle.layout()->lineCount() > 0);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
    }

    // A page turn paints the whole of each column anew, whether the page's
    // text is new to the column or kept from an earlier showing (a document
    // not laid out again tells the box of nothing to paint).
    void aPageTurnRepaintsTheWholeColumn_data() {
        QTest::addColumn<int>("turns");
        QTest::newRow("to an empty page") << 1;
        QTest::newRow("back to the page kept") << 5;
    }
    void aPageTurnRepaintsTheWholeColumn() {
        QFETCH(int, turns);
        Strip s;
        ColumnBox* box = s.col(0);
        s.tk.setColumnText(0, QStringLiteral("a snippet\r\nof two lines"));
        for (int i = 1; i < turns; ++i) s.clickNoteButton();
        QCoreApplication::processEvents();
        PaintWatch watch(box->viewport());
        s.clickNoteButton();
        QTRY_VERIFY(watch.painted.contains(box->viewport()->rect()));
    }

    // The columns of a window share the one hidden box that sets the width
    // their slots' documents are wrapped at. It is made with the first slot's
    // document, not with the columns, and goes with the last column, after
    // every document it wrapped.
    void theColumnsShareOneHiddenBoxMadeForTheFirstSlot() {
        auto window = std::make_unique<QWidget>();
        int logicalFocus = -1;
        auto keeper = std::make_shared<LayoutKeeper>();
        auto* first = new ColumnBox(0, logicalFocus, window.get(), keeper);
        auto* second = new ColumnBox(1, logicalFocus, window.get(), keeper);
        keeper.reset();  // the columns hold it
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        second->setText(QStringLiteral("the column's own text"));
        QCOMPARE(widthSetters(), 0);

        // Each column's documents wrap at that column's width, and keep their
        // lines while the other slot is shown.
        first->setGeometry(0, 0, 80, 200);
        second->setGeometry(80, 0, 160, 200);
        const QString words = QStringLiteral("some words to wrap ").repeated(20);
        first->showSlotText(0, words);
        second->showSlotText(1, words);
        QCOMPARE(widthSetters(), 1);
        first->viewport()->repaint();
        second->viewport()->repaint();
        const QTextLayout* firstLayout = first->document()->firstBlock().layout();
        const QTextLayout* secondLayout = second->document()->firstBlock().layout();
        const int firstLines = firstLayout->lineCount();
        QVERIFY(firstLines > secondLayout->lineCount());
        QVERIFY(secondLayout->lineCount() > 0);

        first->showSlotText(10, QStringLiteral("slot 10"));
        second->showSlotText(11, QStringLiteral("slot 11"));
        QCOMPARE(widthSetters(), 1);
        first->showSlotText(0, words);
        second->showSlotText(1, words);
        QCOMPARE(first->document()->firstBlock().layout(), firstLayout);
        QCOMPARE(firstLayout->lineCount(), firstLines);
        QVERIFY(secondLayout->lineCount() > 0);
        QVERIFY(secondLayout->lineCount() < firstLines);

        window.reset();
        QCOMPARE(widthSetters(), 0);
    }

    // The strip's ten columns share one.
    void theStripsColumnsShareOneHiddenBox() {
        {
            Strip s;  // the reload has shown note I: every column has a slot's document
            QCOMPARE(widthSetters(), 1);
            for (int i = 0; i < 5; ++i) s.clickNoteButton();
            QCOMPARE(widthSetters(), 1);
        }
        QCOMPARE(widthSetters(), 0);
    }

    // A slot hidden while its column's width changed wraps at the new width
    // when it is shown again.
    void aSlotHiddenWhileItsColumnNarrowedWrapsAtTheNewWidth() {
        Strip s;
        ColumnBox* box = s.col(0);
        const QString words = QStringLiteral("some words to wrap ").repeated(100);
        s.tk.setColumnText(0, words);
        QTRY_VERIFY(box->verticalScrollBar()->isVisible());
        box->viewport()->repaint();
        const auto firstLineWidth = [box] {
            return box->document()->firstBlock().layout()->lineAt(0).width();
        };
        const qreal before = firstLineWidth();
        s.clickNoteButton();
        s.tk.setColumnText(0, words);
        s.tk.setColumnWidth(0, float(box->width() - 20) * 15);
        QTRY_VERIFY(box->verticalScrollBar()->isVisible());
        box->viewport()->repaint();
        const qreal narrower = firstLineWidth();
        QVERIFY(narrower < before);

        for (int i = 0; i < 4; ++i) s.clickNoteButton();
        QTRY_VERIFY(box->verticalScrollBar()->isVisible());
        box->viewport()->repaint();
        QCOMPARE(s.note(), 0);
        QCOMPARE(firstLineWidth(), narrower);
    }

    // A press on a long snippet selects all of it and keeps its first line in
    // view, where a snippet shows what it is; a copy still carries all of it.
    void aPressKeepsTheStartOfALongSnippetInView_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("press") << QStringLiteral("press");
        QTest::newRow("click") << QStringLiteral("click");
        QTest::newRow("Tab") << QStringLiteral("Tab");
    }
    void aPressKeepsTheStartOfALongSnippetInView() {
        QFETCH(QString, how);
        Strip s;
        s.tk.setWindowHeight(3000);
        QStringList lines;
        for (int i = 1; i <= 300; ++i) lines << QStringLiteral("line %1").arg(i);
        s.tk.setColumnText(2, lines.join(QLatin1String("\r\n")));
        ColumnBox* box = s.col(2);
        QWidget* vp = box->viewport();
        if (how == QLatin1String("Tab")) {
            s.tk.focusColumn(1);
            QTest::keyClick(s.col(1), Qt::Key_Tab);
            QVERIFY(box->hasFocus());
        } else {
            QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(10, 5));
            if (how == QLatin1String("click"))
                QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(10, 5));
        }
        QCoreApplication::processEvents();
        QVERIFY(wholeTextSelected(box));
        QVERIFY(box->verticalScrollBar()->maximum() > 0);  // the text is longer than the column
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        QCOMPARE(box->cursorForPosition(QPoint(2, 2)).block().text(), QStringLiteral("line 1"));
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), lines.join(QLatin1Char('\n')));
        if (how == QLatin1String("press"))
            QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(10, 5));
    }

    // Lines wrap at the column's width. No width of the window makes a
    // column's vertical scroll bar keep coming and going (which kept the event
    // loop busy for good): it appears or disappears at most once for each
    // change of the column's size. (Setting a column's Left can change its
    // width by a pixel, as both edges stand on the nearest pixels.)
    void noWindowWidthMakesAScrollBarComeAndGo() {
        Strip s;
        s.tk.setWindowHeight(5000);
        std::vector<std::unique_ptr<ScrollBarWatch>> watches;
        for (int i = 0; i < kColumnCount; ++i) {
            s.tk.setColumnText(i, QStringLiteral("snippet %1 with a few words in it").arg(i));
            watches.push_back(std::make_unique<ScrollBarWatch>(s.col(i)));
        }
        for (int pixels = 400; pixels >= 0; pixels -= 2) {
            s.tk.setWindowWidth(pixels * 15.0);
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 5) QCoreApplication::processEvents();
            for (int i = 0; i < kColumnCount; ++i)
                QVERIFY2(watches[i]->toggles <= watches[i]->resizes,
                         qPrintable(QStringLiteral("at %1 px: column %2's bar came and went %3 "
                                                   "times in %4 changes of its size")
                                        .arg(pixels)
                                        .arg(i)
                                        .arg(watches[i]->toggles)
                                        .arg(watches[i]->resizes)));
        }
        for (int i = 0; i < kColumnCount; ++i)
            QVERIFY(!s.col(i)->horizontalScrollBar()->isVisible());
    }

    // A snippet of one long line without a break point (a hash, a key) wraps
    // anywhere, which Qt lays out in the time its length takes; the other
    // columns, and the column again once it holds words, wrap at words.
    void aLongLineWithoutBreakPointsWrapsAnywhere() {
        Strip s;
        QString hash;
        for (int i = 0; i < 20000; ++i) hash += QLatin1Char("0123456789abcdef"[(i * 7) % 16]);
        s.tk.setColumnText(4, QStringLiteral("key:\r\n") + hash);
        QCOMPARE(s.col(4)->wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(s.tk.columnText(4), QStringLiteral("key:\r\n") + hash);
        QCOMPARE(s.col(3)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        s.tk.setColumnText(4, QStringLiteral("a few words"));
        QCOMPARE(s.col(4)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

        // Each note's column keeps the mode of its own text.
        s.tk.setColumnText(4, hash);
        s.clickNoteButton();
        s.tk.setColumnText(4, QStringLiteral("words on note II"));
        QCOMPARE(s.col(4)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (int i = 0; i < 4; ++i) s.clickNoteButton();
        QCOMPARE(s.col(4)->wordWrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(s.col(4)->document()->defaultTextOption().wrapMode(), QTextOption::WrapAnywhere);
        QCOMPARE(s.tk.columnText(4), hash);
        s.clickNoteButton();
        QCOMPARE(s.col(4)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        QCOMPARE(s.tk.columnText(4), QStringLiteral("words on note II"));
    }

    void tabFromTheNoteButtonSelectsColumnZero() {
        Strip s;
        s.tk.setColumnText(0, QStringLiteral("first column"));
        s.tk.window().button(window::Button::Note)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(s.tk.window().button(window::Button::Note), Qt::Key_Tab);
        QVERIFY(s.col(0)->hasFocus());
        QVERIFY(wholeTextSelected(s.col(0)));
    }

    void buttonClickClearsTheColumnsSelection() {
        Strip s;
        s.tk.setColumnText(4, QStringLiteral("selected"));
        QTest::mouseClick(s.col(4)->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(wholeTextSelected(s.col(4)));
        QTest::mouseClick(s.tk.window().button(window::Button::OnTop), Qt::LeftButton);
        QVERIFY(noSelectionCaretAtStart(s.col(4)));
    }

    void windowActivationIsNoFocusChange() {
        Strip s;
        s.tk.setColumnText(6, QStringLiteral("kept"));
        s.tk.focusColumn(6);
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(s.col(6), &out);
        QVERIFY(wholeTextSelected(s.col(6)));
    }
};

QTEST_MAIN(TestColumnBox)
#include "test_column_box.moc"
