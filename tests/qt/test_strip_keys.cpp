// SPDX-License-Identifier: MIT
#include <QMenu>
#include <QtTest>

#include "support/started_strip.h"

namespace {

using window::Button;

// The strip with its handlers spied on; the file dialog a handler opens is
// cancelled, and its kind goes among the calls after the handler's name.
struct Strip : StartedStrip {
    Strip() : StartedStrip(StartupTimer::Run, Handlers::Spied) {}
    ModalAnswer dialogs{[this](QFileDialog& d) {
        spy.calls << (d.acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("open dialog")
                                                                : QStringLiteral("save dialog"));
        d.reject();
    }};
    int frontSW() const { return form.state().FrontSW; }
    // The buttons' handlers that ran and the dialogs they opened, in order.
    QStringList calls() const {
        QStringList buttons;
        for (const QString& c : spy.calls)
            if (c.startsWith(QLatin1String("cmd")) || c.endsWith(QLatin1String(" dialog")))
                buttons << c;
        return buttons;
    }
};

// What a button's handler left behind, to compare a key with a click.
struct Outcome {
    QStringList calls;
    int note;
    int frontSW;
    bool operator==(const Outcome&) const = default;
};
char* toString(const Outcome& o) {
    return QTest::toString(QStringLiteral("%1; note %2; FrontSW %3")
                               .arg(o.calls.join(QStringLiteral(", ")))
                               .arg(o.note)
                               .arg(o.frontSW));
}

}  // namespace

Q_DECLARE_METATYPE(window::Button)

// The strip's keys on the real window, offscreen: Enter on the buttons,
// Shift+F10 and Ctrl+Y in a column, and the window's own shortcuts.
class TestStripKeys : public QObject {
    Q_OBJECT

    static void addButtonRows() {
        QTest::addColumn<Button>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        const std::pair<Button, const char*> buttons[] = {{Button::Load, "load"},
                                                          {Button::Save, "save"},
                                                          {Button::OnTop, "on top"},
                                                          {Button::Note, "note"}};
        for (const auto& [button, name] : buttons) {
            QTest::addRow("%s, Enter", name)
                << button << int(Qt::Key_Return) << Qt::KeyboardModifiers();
            QTest::addRow("%s, keypad Enter", name)
                << button << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        }
    }

private slots:
    // Enter on a focused button does what a click on it does, once.
    void enterClicksAFocusedButton_data() { addButtonRows(); }
    void enterClicksAFocusedButton() {
        QFETCH(Button, button);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Outcome clicked, entered;
        {
            Strip s;
            QTest::mouseClick(s.button(button), Qt::LeftButton);
            clicked = {s.calls(), s.note(), s.frontSW()};
        }
        {
            Strip s;
            s.button(button)->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), s.button(button));
            QTest::keyClick(s.button(button), Qt::Key(key), modifiers);
            entered = {s.calls(), s.note(), s.frontSW()};
        }
        QVERIFY(!clicked.calls.isEmpty());
        QCOMPARE(entered, clicked);
    }

    // As Space does: the button goes down with the key and is clicked once
    // when it is let go, however long the key repeats.
    void heldEnterClicksOnceOnRelease() {
        Strip s;
        QAbstractButton* note = s.button(Button::Note);
        note->setFocus(Qt::TabFocusReason);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(note, &press);
        QVERIFY(note->isDown());
        QVERIFY(s.calls().isEmpty());
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(note, &repeat);
        }
        QVERIFY(s.calls().isEmpty());
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(note, &release);
        QVERIFY(!note->isDown());
        QCOMPARE(s.calls(), QStringList{QStringLiteral("cmdNoteNo_Click")});
        QCOMPARE(s.note(), 1);
    }

    // Enter with Ctrl or Shift is no click, the hidden button hears no Enter,
    // and Enter in a column is a line break as ever.
    void otherEntersAreNoClick() {
        Strip s;
        QAbstractButton* note = s.button(Button::Note);
        note->setFocus(Qt::TabFocusReason);
        QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(note, Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(s.calls().isEmpty());
        // The hidden memo-group button takes neither the focus nor Enter.
        QAbstractButton* memoGroup = s.button(Button::MemoGroup);
        QCOMPARE(memoGroup->focusPolicy(), Qt::NoFocus);
        QTest::keyClick(memoGroup, Qt::Key_Return);
        QVERIFY(s.calls().isEmpty());
        s.col(0)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(s.col(0), QStringLiteral("a"));
        QTest::keyClick(s.col(0), Qt::Key_Return);
        QTest::keyClick(s.col(0), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClicks(s.col(0), QStringLiteral("b"));
        QCOMPARE(s.tk.columnText(0), QStringLiteral("a\r\n\r\nb"));
        QVERIFY(s.calls().isEmpty());
    }

    // Shift+F10 opens the column's own menu at its caret, as the Menu key
    // does; the column keeps its text and its focus.
    void shiftF10OpensTheMenuAtTheCaret() {
        Strip s;
        ColumnBox* col = s.col(4);
        s.tk.setColumnText(4, QStringLiteral("one\r\ntwo"));
        col->setFocus(Qt::TabFocusReason);
        QTextCursor c = col->textCursor();
        c.setPosition(5);
        col->setTextCursor(c);
        const QPoint caret = col->mapToGlobal(col->cursorRect().center() + col->viewport()->pos());
        QTest::keyClick(col, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(menu->pos(), caret);
        bool hasUndo = false;
        for (QAction* a : menu->actions()) hasUndo |= a->objectName() == QLatin1String("edit-undo");
        QVERIFY(hasUndo);
        menu->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(s.tk.columnText(4), QStringLiteral("one\r\ntwo"));
        QCOMPARE(QApplication::focusWidget(), col);
        // F10 alone opens nothing.
        QTest::keyClick(col, Qt::Key_F10);
        QTest::qWait(50);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // Ctrl+Y redoes what Ctrl+Z undid, as Ctrl+Shift+Z does.
    void ctrlYRedoes_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("redoModifiers");
        QTest::addColumn<int>("redoKey");
        QTest::newRow("Ctrl+Y") << Qt::KeyboardModifiers(Qt::ControlModifier) << int(Qt::Key_Y);
        QTest::newRow("Ctrl+Shift+Z")
            << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
    }
    void ctrlYRedoes() {
        QFETCH(Qt::KeyboardModifiers, redoModifiers);
        QFETCH(int, redoKey);
        Strip s;
        ColumnBox* col = s.col(2);
        s.tk.setColumnText(2, QStringLiteral("snippet"));
        s.tk.focusColumn(2);  // the whole text selected
        QTest::keyClicks(col, QStringLiteral("x"));
        QCOMPARE(s.tk.columnText(2), QStringLiteral("x"));
        QTest::keyClick(col, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(s.tk.columnText(2), QStringLiteral("snippet"));
        QTest::keyClick(col, Qt::Key(redoKey), redoModifiers);
        QCOMPARE(s.tk.columnText(2), QStringLiteral("x"));
        // Nothing left to redo: the text stays.
        QTest::keyClick(col, Qt::Key(redoKey), redoModifiers);
        QCOMPARE(s.tk.columnText(2), QStringLiteral("x"));
    }

    // Ctrl+O, Ctrl+S and Ctrl+Page Down run the load, save and note buttons'
    // handlers from a column or a button, Ctrl+Page Up the note button's
    // step back; the focus stays where it was and
    // nothing is typed into the column.
    void windowShortcutsRunTheButtonsHandlers_data() {
        QTest::addColumn<QString>("focus");  // "column" or a button's name
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("calls");
        const QStringList focuses = {QStringLiteral("column"), QStringLiteral("noteButton"),
                                     QStringLiteral("loadButton")};
        for (const QString& focus : focuses) {
            QTest::addRow("Ctrl+O from %s", qPrintable(focus))
                << focus << int(Qt::Key_O) << QStringList{"cmdLoad_Click", "open dialog"};
            QTest::addRow("Ctrl+S from %s", qPrintable(focus))
                << focus << int(Qt::Key_S) << QStringList{"cmdSave_Click", "save dialog"};
            QTest::addRow("Ctrl+Page Down from %s", qPrintable(focus))
                << focus << int(Qt::Key_PageDown) << QStringList{"cmdNoteNo_Click"};
            QTest::addRow("Ctrl+Page Up from %s", qPrintable(focus))
                << focus << int(Qt::Key_PageUp) << QStringList{"cmdNoteNo_Back"};
        }
    }
    void windowShortcutsRunTheButtonsHandlers() {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(QStringList, calls);
        Strip s;
        ColumnBox* col = s.col(3);
        col->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(col, QStringLiteral("typed"));
        QWidget* focused = focus == QLatin1String("column")
                               ? static_cast<QWidget*>(col)
                               : s.tk.window().findChild<QAbstractButton*>(focus);
        focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(s.calls(), calls);
        QCOMPARE(s.tk.window().focusWidget(), focused);  // also after a dialog
        if (key == Qt::Key_PageDown) {
            QCOMPARE(s.note(), 1);
            QCOMPARE(s.form.state().slotStore.text(3), QStringLiteral("typed"));
            for (int i = 0; i < 4; ++i) QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier);
            QCOMPARE(s.note(), 0);
        }
        if (key == Qt::Key_PageUp) {
            QCOMPARE(s.note(), 4);  // from note I to note V
            QCOMPARE(s.form.state().slotStore.text(3), QStringLiteral("typed"));
            QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier);
            QCOMPARE(s.note(), 3);
            for (int i = 0; i < 3; ++i) QTest::keyClick(focused, Qt::Key(key), Qt::ControlModifier);
            QCOMPARE(s.note(), 0);
        }
        if (key == Qt::Key_S)
            QCOMPARE(s.form.state().slotStore.text(3), QStringLiteral("typed"));
        QCOMPARE(s.tk.columnText(3), QStringLiteral("typed"));
    }
};

QTEST_MAIN(TestStripKeys)
#include "test_strip_keys.moc"
