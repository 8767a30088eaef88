// SPDX-License-Identifier: MIT
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QScrollBar>
#include <QToolTip>
#include <QWindow>
#include <QtTest>
#include <algorithm>

#include "qt/accessibility.h"
#include "support/started_strip.h"

namespace {

// The tooltip's class is private to Qt, so it is found by its class name; it derives from QLabel,
// which makes the cast good. Null means that no tooltip is visible yet, so a caller can poll this
// until one appears.
QLabel* shownToolTip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible())
            return qobject_cast<QLabel*>(w);
    return nullptr;
}

}  // namespace

// The real strip as assistive technology sees it through Qt's accessibility
// interfaces, offscreen. (Offscreen, Qt delivers no accessibility events;
// the end-to-end test reads the strip through AT-SPI.)
class TestAccessibility : public QObject {
    Q_OBJECT

    struct Strip : StartedStrip {
        // Qt caches the interface it makes for an object and owns it. Asking twice gives the same
        // pointer, which is why the tests can compare interfaces with parent() by address and
        // never delete one.
        QAccessibleInterface* window() const { return QAccessible::queryAccessibleInterface(&w); }
        QAccessibleInterface* of(QObject* o) const {
            return QAccessible::queryAccessibleInterface(o);
        }
        // Null when the column's interface offers no text; columnOffersItsText() checks for that
        // on column 0.
        QAccessibleTextInterface* text(int column) const {
            return of(w.column(column))->textInterface();
        }
    };

    // Every interface below `root`, depth first.
    static QList<QAccessibleInterface*> tree(QAccessibleInterface* root) {
        // The root itself is not in the list. A child that the parent counts but does not deliver
        // is kept as a null entry, not dropped, which is why inTree() tests each pointer before it
        // asks for the object.
        QList<QAccessibleInterface*> all;
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface* child = root->child(i);
            if (!child) {
                all << nullptr;
                continue;
            }
            all << child << tree(child);
        }
        return all;
    }

    // Each interface of the tree is shown, names its parent as its parent and
    // stands at the index its parent gives it.
    static void treeIsShownAndConsistent(QAccessibleInterface* root) {
        // A failed check returns from this call alone. The test is marked as failed, but the
        // calling level and the test function still run on.
        for (int i = 0; i < root->childCount(); ++i) {
            QAccessibleInterface* child = root->child(i);
            QVERIFY2(child, qPrintable(QStringLiteral("child %1 is missing").arg(i)));
            QVERIFY2(!child->state().invisible,
                     qPrintable(child->object()->objectName() + QLatin1String(" is hidden")));
            // Parent and index are checked in both directions because a screen reader walks up and
            // down the tree: a child that is reachable from above but names another parent would
            // lead it astray.
            QCOMPARE(child->parent(), root);
            QCOMPARE(root->indexOfChild(child), i);
            treeIsShownAndConsistent(child);
        }
    }

    static bool inTree(QAccessibleInterface* root, const QObject* o) {
        const auto all = tree(root);
        return std::any_of(all.begin(), all.end(), [o](auto* a) { return a && a->object() == o; });
    }

private slots:
    // Each row of this table is one run of the test function of the same name without "_data",
    // which fetches the values by column name. The same pairing holds for the other "_data" slots.
    void buttonsHaveShortNamesAndTheirTooltips_data() {
        QTest::addColumn<window::Button>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::newRow("load") << window::Button::Load << QStringLiteral("読み込み")
                              << QStringLiteral("ノルベアで作成したファイルを読みこみます。")
                              << QAccessible::Button;
        QTest::newRow("save") << window::Button::Save << QStringLiteral("保存")
                              << QStringLiteral("ノルベアで作成したファイルを登録します。")
                              << QAccessible::Button;
        // This is the one button of the table expected to be a check box, because it carries a
        // state that can be read as checked or not.
        QTest::newRow("on top") << window::Button::OnTop << QStringLiteral("前面")
                                << QStringLiteral("ノルベアを常に前面に表示する事が出来ます。")
                                << QAccessible::CheckBox;
        // The page shown, and the tooltip with its numerals in digits.
        QTest::newRow("note") << window::Button::Note << QStringLiteral("頁 第1頁")
                              << QStringLiteral("第1頁。1から5頁迄、頁を切りかえる事ができます。")
                              << QAccessible::Button;
    }
    void buttonsHaveShortNamesAndTheirTooltips() {
        QFETCH(window::Button, button);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QAccessible::Role, role);
        Strip s;
        QAccessibleInterface* a = s.of(s.w.button(button));
        QCOMPARE(a->text(QAccessible::Name), name);
        QCOMPARE(a->text(QAccessible::Description), description);
        // The expected ending is computed from the live tooltip, so a tooltip changed without its
        // description fails here. Only the ending is compared because the note button puts the
        // page first: "第1頁。" and then the tooltip with its numerals as digits.
        QVERIFY(
            a->text(QAccessible::Description).endsWith(spokenText(s.w.button(button)->toolTip())));
        QCOMPARE(a->role(), role);
        // This compares addresses: the button must hang directly below the window, with no layout
        // container between them.
        QCOMPARE(a->parent(), s.window());
        QVERIFY(a->state().focusable);
    }

    void windowIsAFrameOfItsShownControls() {
        Strip s;
        QAccessibleInterface* win = s.window();
        QCOMPARE(win->role(), QAccessible::Window);
        QCOMPARE(win->text(QAccessible::Name), QStringLiteral("ノルベア（簡易版）"));
        // The four are the load, save, on-top and note buttons; the columns make up the rest. A
        // hidden control that slipped into the tree would raise the count.
        QCOMPARE(win->childCount(), 4 + kColumnCount);
        // The parts laid out but hidden are there, and not offered.
        QAbstractButton* memoGroup = s.w.button(window::Button::MemoGroup);
        // isHidden() tells that the button itself was hidden. The scroll bar is asked with
        // isVisible() instead, as that is also false when only a widget around it is hidden.
        QVERIFY(memoGroup->isHidden());
        QVERIFY(!s.w.column(0)->verticalScrollBar()->isVisible());
        QVERIFY(!inTree(win, memoGroup));
        QVERIFY(!inTree(win, s.w.column(0)->verticalScrollBar()));
        QVERIFY(!inTree(win, s.w.column(0)->horizontalScrollBar()));
        treeIsShownAndConsistent(win);
        // The application offers the window and what it holds.
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        // indexOfChild() gives -1 for something that is not a child, so zero or more means the
        // application lists the window.
        QVERIFY(app->indexOfChild(win) >= 0);
        // Searching from the application covers every top-level window, so the hidden button must
        // not turn up by another route either.
        QVERIFY(!inTree(app, memoGroup));
    }

    // A column's scroll bar is offered while it is shown, and no longer.
    void scrollBarIsOfferedWhileShown() {
        Strip s;
        QScrollBar* bar = s.w.column(0)->verticalScrollBar();
        // Sixty lines are more than the column can show. The bar appears only once the text has
        // been laid out, hence the waiting check that follows.
        s.tk.setColumnText(0, QStringLiteral("line\r\n").repeated(60));
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(inTree(s.window(), bar));
        treeIsShownAndConsistent(s.window());

        // Emptying the text takes the bar away again. The tree is walked in both states because a
        // child that comes or goes can shift the indices of those beside it.
        s.tk.setColumnText(0, QString());
        QTRY_VERIFY(!bar->isVisible());
        QVERIFY(!inTree(s.window(), bar));
        treeIsShownAndConsistent(s.window());
    }

    void columnsHaveTheirNumberAndThePageShown_data() {
        QTest::addColumn<int>("noteClicks");
        QTest::addColumn<QString>("page");
        // There are five pages and each click moves one on, starting from page 1: four clicks
        // reach page 5 and the fifth wraps round to page 1.
        QTest::newRow("as started") << 0 << QStringLiteral("第1頁");
        QTest::newRow("one click") << 1 << QStringLiteral("第2頁");
        QTest::newRow("two clicks") << 2 << QStringLiteral("第3頁");
        QTest::newRow("four clicks") << 4 << QStringLiteral("第5頁");
        QTest::newRow("five clicks: back to I") << 5 << QStringLiteral("第1頁");
    }
    void columnsHaveTheirNumberAndThePageShown() {
        QFETCH(int, noteClicks);
        QFETCH(QString, page);
        Strip s;
        // The clicks go through the real button, so the page is changed by the running logic and
        // the names are read afterwards, not set by the test.
        for (int i = 0; i < noteClicks; ++i)
            QTest::mouseClick(s.w.button(window::Button::Note), Qt::LeftButton);
        for (int i = 0; i < kColumnCount; ++i) {
            QAccessibleInterface* a = s.of(s.w.column(i));
            // Columns are counted from 0 in the code and from 1 in what is read out: column 0 is
            // "列 1".
            QCOMPARE(a->text(QAccessible::Name), QStringLiteral("列 %1").arg(i + 1));
            QCOMPARE(a->text(QAccessible::Description), page);
            QCOMPARE(a->role(), QAccessible::EditableText);
            QCOMPARE(a->parent(), s.window());
        }
        // The note button says the same page, in its name and its description.
        QAccessibleInterface* note = s.of(s.w.button(window::Button::Note));
        QCOMPARE(note->text(QAccessible::Name), QStringLiteral("頁 ") + page);
        // The full stop is part of the comparison, so the page must stand as a sentence of its own
        // before the tooltip's text.
        QVERIFY(note->text(QAccessible::Description).startsWith(page + u'。'));
        // No Roman numeral anywhere in the tree, the tooltips' included.
        for (QAccessibleInterface* a : tree(s.window()))
            for (QAccessible::Text t :
                 {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
                const QString text = a->text(t);
                QVERIFY2(std::none_of(text.begin(), text.end(),
                                      [](QChar c) {
                                          // These bounds enclose Unicode's Roman numerals, capital
                                          // and small, and so also those above twelve, such as the
                                          // single characters for fifty and a hundred.
                                          return c.unicode() >= 0x2160 && c.unicode() <= 0x217F;
                                      }),
                         qPrintable(text));
            }
    }

    void spokenTextWritesNumeralsInDigits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spoken");
        // The two numerals stand apart in the sentence and each becomes a digit where it stood;
        // the text around them stays as it is.
        QTest::newRow("the note button's tooltip")
            << QStringLiteral("ⅠからⅤ頁迄、頁を切りかえる事ができます。")
            << QStringLiteral("1から5頁迄、頁を切りかえる事ができます。");
        // Ten, eleven and twelve are single characters but become two digits each, so twelve
        // characters give fifteen: "123456789" and then "101112".
        QTest::newRow("the twelve")
            << QStringLiteral("ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ") << QStringLiteral("123456789101112");
        // One, five and twelve run together as "1", "5" and "12", with nothing put between them.
        QTest::newRow("small ones") << QStringLiteral("ⅰⅴⅻ") << QStringLiteral("1512");
        QTest::newRow("Latin letters stay") << QStringLiteral("III頁") << QStringLiteral("III頁");
        // U+215F and U+2180 are the direct neighbours of the range U+2160 to U+217F. A bound that
        // is off by one would change one of them.
        QTest::newRow("beside the range")
            << QStringLiteral("\u215F\u2180") << QStringLiteral("\u215F\u2180");
        QTest::newRow("empty") << QString() << QString();
    }
    void spokenTextWritesNumeralsInDigits() {
        QFETCH(QString, text);
        QFETCH(QString, spoken);
        QCOMPARE(spokenText(text), spoken);
    }

    // A tooltip shown over the note button reads with digits too.
    void toolTipIsReadWithDigits() {
        Strip s;
        QAbstractButton* note = s.w.button(window::Button::Note);
        // showText() takes a point on the screen, so the point inside the button has to be mapped
        // first.
        QToolTip::showText(note->mapToGlobal(QPoint(5, 5)), note->toolTip(), note);
        QLabel* tip = nullptr;
        // The assignment sits inside the condition so that each retry looks again and the label
        // found last is kept for the checks below.
        QTRY_VERIFY((tip = shownToolTip()) != nullptr);
        // The label on the screen keeps its Roman numerals; digits appear only in the name given
        // to assistive technology.
        QCOMPARE(tip->text(), QStringLiteral("ⅠからⅤ頁迄、頁を切りかえる事ができます。"));
        QAccessibleInterface* a = s.of(tip);
        QCOMPARE(a->role(), QAccessible::ToolTip);
        QCOMPARE(a->text(QAccessible::Name),
                 QStringLiteral("1から5頁迄、頁を切りかえる事ができます。"));
        // A tooltip is a top-level window of its own and could outlive this test, where
        // shownToolTip() would still find it.
        QToolTip::hideText();
    }

    // A column is taller than the window it stands in: what assistive
    // technology is told of it and of its parts lies within the window.
    void extentsLieWithinTheWindow_data() {
        QTest::addColumn<bool>("longText");
        QTest::newRow("short texts") << false;
        QTest::newRow("a scroll bar shown") << true;
    }
    void extentsLieWithinTheWindow() {
        QFETCH(bool, longText);
        Strip s;
        if (longText) {
            s.tk.setColumnText(0, QStringLiteral("line\r\n").repeated(60));
            QTRY_VERIFY(s.w.column(0)->verticalScrollBar()->isVisible());
        }
        // This is the condition that gives the test its point: were the column no taller than the
        // window, nothing would need clipping and the checks below would pass by themselves.
        QVERIFY(s.w.column(0)->height() > s.w.height());
        // The interfaces report their places in screen coordinates, so the window's area is put
        // into the same ones.
        const QRect window(s.w.mapToGlobal(QPoint(0, 0)), s.w.size());
        int columns = 0;
        for (QAccessibleInterface* a : tree(s.window())) {
            const QRect r = a->rect();
            // An empty rectangle is accepted because a part may lie wholly outside the window,
            // with nothing of it left to report.
            QVERIFY2(window.contains(r) || r.isEmpty(),
                     qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                    .arg(a->object()->objectName())
                                    .arg(r.x())
                                    .arg(r.y())
                                    .arg(r.width())
                                    .arg(r.height())));
            if (a->role() == QAccessible::EditableText) {
                // Counting guards against a loop that meets no column and so checks nothing; the
                // total is compared at the end.
                ++columns;
                QCOMPARE(r.height(), s.w.height());  // all of what is seen of it
            }
            if (a->role() == QAccessible::ScrollBar) {
                QVERIFY(a->valueInterface());
                // Only column 0 is given a long text, so a scroll bar met here is measured against
                // that column's. With short texts this branch has nothing to check.
                QCOMPARE(a->valueInterface()->maximumValue().toInt(),
                         s.w.column(0)->verticalScrollBar()->maximum());
            }
        }
        QCOMPARE(columns, kColumnCount);
    }

    void onTopButtonReportsTheSwitch() {
        Strip s;
        QAbstractButton* front = s.w.button(window::Button::OnTop);
        QAccessibleInterface* a = s.of(front);
        // The window's flags are read afresh at each call, so the button's state is compared with
        // what the window does and not with a remembered value.
        auto onTop = [&] { return s.w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
        QVERIFY(a->state().checkable);
        QVERIFY(onTop());  // as a first start leaves it
        QVERIFY(a->state().checked);
        // The switch starts on, so three clicks go off, on, off. After each one the window, the
        // button and the controller's state must agree.
        for (bool expected : {false, true, false}) {
            QTest::mouseClick(front, Qt::LeftButton);
            QCOMPARE(onTop(), expected);
            // The checked state is a bit field, and QCOMPARE needs both sides to be of one type,
            // hence the cast.
            QCOMPARE(bool(a->state().checked), expected);
            QCOMPARE(s.form.state().FrontSW == 1, expected);
        }
        // Assistive technology's own actions switch it as a click does.
        QAccessibleActionInterface* act = a->actionInterface();
        QVERIFY(act);
        // The first two actions and their order are fixed here; an action listed after them does
        // not matter to the test.
        QCOMPARE(act->actionNames().mid(0, 2),
                 QStringList({QAccessibleActionInterface::toggleAction(),
                              QAccessibleActionInterface::pressAction()}));
        for (const QString& action : act->actionNames().mid(0, 2)) {
            // The clicks left the switch off, so toggling is expected to turn it on and pressing
            // to turn it off again. The expectation is taken before the action runs, since
            // afterwards the flag has already changed.
            const bool expected = !onTop();
            act->doAction(action);
            QCOMPARE(onTop(), expected);
            QCOMPARE(bool(a->state().checked), expected);
            QCOMPARE(s.form.state().FrontSW == 1, expected);
        }
    }

    // Only the logic switches the button: a click nobody handles changes nothing.
    void onTopClickWithoutLogicKeepsTheState() {
        // A bare window is used, with no controller attached, so nothing answers the click.
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAbstractButton* front = w.button(window::Button::OnTop);
        QVERIFY(front->isChecked());
        QTest::mouseClick(front, Qt::LeftButton);
        QVERIFY(front->isChecked());
        // Space is tried as well as the mouse because a checkable Qt button normally toggles
        // itself on either.
        QTest::keyClick(front, Qt::Key_Space);
        QVERIFY(front->isChecked());
        // The state changes by this call alone. The last click then shows that an unchecked button
        // does not turn itself on either.
        w.showOnTop(false);
        QVERIFY(!front->isChecked());
        QTest::mouseClick(front, Qt::LeftButton);
        QVERIFY(!front->isChecked());
    }

    // The button's face shows the picture alone: checked or not, it looks the same.
    void onTopFaceDoesNotShowTheCheckedState_data() {
        QTest::addColumn<bool>("yellow");
        QTest::newRow("yellow") << true;
        QTest::newRow("grey") << false;
    }
    void onTopFaceDoesNotShowTheCheckedState() {
        QFETCH(bool, yellow);
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QAbstractButton* front = w.button(window::Button::OnTop);
        QAbstractButton* plain = w.button(window::Button::Save);  // a button that never checks
        // Both buttons get the same picture, so a difference between the two images can come only
        // from how the checked state is drawn. With two pictures and two states, four combinations
        // are compared.
        w.showPicture(window::Button::Save, onTopButtonFace(yellow));
        w.showPicture(window::Button::OnTop, onTopButtonFace(yellow));
        for (bool checked : {true, false}) {
            front->setChecked(checked);
            QCOMPARE(front->isChecked(), checked);
            QCOMPARE(front->grab().toImage(), plain->grab().toImage());
        }
    }

    void columnOffersItsText() {
        Strip s;
        s.tk.setColumnText(0, QStringLiteral("ab\r\n日本"));
        QAccessibleInterface* a = s.of(s.w.column(0));
        QAccessibleTextInterface* t = s.text(0);
        QVERIFY(t);
        QVERIFY(a->editableTextInterface());
        QVERIFY(a->state().editable);
        QVERIFY(a->state().multiLine);
        // The CR LF pair counts as one character: two letters, one break and two kanji make 5.
        QCOMPARE(t->characterCount(), 5);
        QCOMPARE(t->text(0, 5), QStringLiteral("ab\n日本"));
        // An end past the text is cut to its length, so 3 to 99 reads as 3 to 5. A negative start,
        // tried next, gives an empty string instead.
        QCOMPARE(t->text(3, 99), QStringLiteral("日本"));
        QCOMPARE(t->text(-1, 2), QString());
        QCOMPARE(a->text(QAccessible::Value), QStringLiteral("ab\n日本"));
        int start = -1, end = -1;
        // Offset 4 is the second kanji. Its line begins after "ab" and the break, at offset 3.
        QCOMPARE(t->textAtOffset(4, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("日本"));
        QCOMPARE(start, 3);
    }

    void columnSelectionAndCaret() {
        Strip s;
        s.tk.setColumnText(1, QStringLiteral("abcde"));
        QAccessibleTextInterface* t = s.text(1);
        ColumnBox* box = s.w.column(1);
        int start = -1, end = -1;

        s.tk.selectColumnText(1);  // as a press does
        QCOMPARE(t->selectionCount(), 1);
        t->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 5));

        // The first number is the index of the selection, and the end is exclusive: 1 to 3 covers
        // "b" and "c".
        t->setSelection(0, 1, 3);
        QCOMPARE(box->textCursor().selectedText(), QStringLiteral("bc"));
        t->removeSelection(0);
        QCOMPARE(t->selectionCount(), 0);
        // With nothing selected both offsets come back as 0, overwriting the 0 and 5 of the
        // earlier call.
        t->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 0));

        t->setCursorPosition(2);
        QCOMPARE(t->cursorPosition(), 2);
        QCOMPARE(box->textCursor().position(), 2);
        t->setCursorPosition(99);  // past the end: the end
        QCOMPARE(t->cursorPosition(), 5);
        // Both ends are brought into range here, -3 to 0 and 99 to 5, so the whole text is
        // selected.
        t->addSelection(-3, 99);
        t->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, 5));
        QCOMPARE(s.tk.columnText(1), QStringLiteral("abcde"));  // nothing of it edits
    }

    // What assistive technology writes into a column is an edit, as typing is:
    // the column reads it back with CR LF line breaks.
    void columnEditsThroughAssistiveTechnology_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("insert") << "insert" << QStringLiteral("abX\r\ncd");
        QTest::newRow("insert a line break") << "insert break" << QStringLiteral("ab\r\n\r\ncd");
        // Offsets 1 to 3 hold "b" and the line break, which goes as one character, so the two
        // lines join to "acd".
        QTest::newRow("delete") << "delete" << QStringLiteral("acd");
        QTest::newRow("replace all") << "replace" << QStringLiteral("新しい");
        QTest::newRow("offsets past the end") << "insert far" << QStringLiteral("ab\r\ncd!");
    }
    void columnEditsThroughAssistiveTechnology() {
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        Strip s;
        s.tk.setColumnText(2, QStringLiteral("ab\r\ncd"));
        QAccessibleEditableTextInterface* e = s.of(s.w.column(2))->editableTextInterface();
        // The row's word chooses the call. The last branch takes "insert far", where offset 99
        // lies past the end and the text is appended.
        if (edit == "insert")
            e->insertText(2, QStringLiteral("X"));
        else if (edit == "insert break")
            e->insertText(2, QStringLiteral("\n"));
        else if (edit == "delete")
            e->deleteText(1, 3);
        else if (edit == "replace")
            e->replaceText(0, s.text(2)->characterCount(), QStringLiteral("新しい"));
        else
            e->insertText(99, QStringLiteral("!"));
        QCOMPARE(s.tk.columnText(2), expected);
        // The same text is seen in two forms: the toolkit gives CR LF, assistive technology a
        // single LF, so that one offset stands for one break.
        QCOMPARE(s.text(2)->text(0, s.text(2)->characterCount()),
                 QString(expected).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }

    // A character's box on the screen and the character at a point agree.
    void columnCharacterPlaces() {
        Strip s;
        s.tk.setColumnText(3, QStringLiteral("ab\r\nc"));
        QAccessibleTextInterface* t = s.text(3);
        // The offsets are "a" 0, "b" 1, the break 2 and "c" 3. The break is included, so it too
        // needs a valid box that can be hit.
        for (int offset = 0; offset < t->characterCount(); ++offset) {
            const QRect r = t->characterRect(offset);
            QVERIFY2(r.isValid(), qPrintable(QString::number(offset)));
            QCOMPARE(t->offsetAtPoint(r.center()), offset);
            // The top left corner lies on the border with the character before; it must count as
            // this one's, not the neighbour's.
            QCOMPARE(t->offsetAtPoint(r.topLeft()), offset);
        }
        QVERIFY(t->characterRect(0).left() < t->characterRect(1).left());
        QVERIFY(t->characterRect(1).top() < t->characterRect(3).top());  // "c" on the next line
        QVERIFY(!t->characterRect(-1).isValid());
        // The offset just past the last character is where a caret may stand, but there is no
        // character there and so no box.
        QVERIFY(!t->characterRect(t->characterCount()).isValid());
        const QPoint outside = s.w.column(3)->mapToGlobal(QPoint(-5, -5));
        QCOMPARE(t->offsetAtPoint(outside), -1);
        int start = -1, end = -1;
        QCOMPARE(t->attributes(1, &start, &end), QString());
        // The empty attributes hold for one run over the whole text, 0 to 4, not just for the
        // character asked about.
        QCOMPARE(std::pair(start, end), std::pair(0, 4));
    }
};

// The generated moc code is included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
