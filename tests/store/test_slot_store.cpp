// SPDX-License-Identifier: MIT
#include <QtTest>

#include "core/runtime_error.h"
#include "store/slot_store.h"
#include "support/fake_toolkit.h"

using store::Selector;

// Note and memo-group switching, stepped on the store itself with the fake
// toolkit as the columns and the button pictures.
class TestSlotStore : public QObject {
    Q_OBJECT

    static QString textFor(int note, int column) {
        // Each note and column gets its own text, so a text that lands in the wrong slot is
        // noticed. The line break inside must come back unchanged as well.
        return QStringLiteral("note %1 col %2\r\nsecond line").arg(note).arg(column);
    }

private slots:
    void fiveNoteStepsReturnWithEveryTypedTextStored() {
        FakeToolkit tk;
        store::SlotStore S;
        for (int note = 0; note < 5; ++note) {
            QCOMPARE(S.note(), note);
            for (int k = 0; k < kColumnCount; ++k) tk.type(k, textFor(note, k));
            // Before it moves on, a step stores the columns in the slots of the note being left:
            // the texts typed on note 2 go to slots 20 + k. The fifth step wraps from note 4 to
            // note 0.
            S.step(Selector::Note, tk, tk);
        }
        QCOMPARE(S.note(), 0);
        QCOMPARE(tk.notePicture, 0);
        for (int note = 0; note < 5; ++note)
            for (int k = 0; k < kColumnCount; ++k)
                QCOMPARE(S.text(note * 10 + k), textFor(note, k));
        // The last step has brought the texts of note 0 back from their slots into the columns,
        // replacing those typed on note 4.
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), textFor(0, k));
    }

    void noteVWrapsToNoteI() {
        FakeToolkit tk;
        store::SlotStore S;
        // setNote() gets no toolkit, so it cannot touch the columns; what they hold is set up
        // separately below.
        S.setNote(4);
        for (int k = 0; k < kColumnCount; ++k) {
            // Slots k belong to note I, which the step is about to show, while the typed text
            // belongs to note V and must end up in slots 40 + k.
            S.setText(k, QStringLiteral("slot %1").arg(k));
            tk.type(k, QStringLiteral("typed %1").arg(k));
        }
        S.step(Selector::Note, tk, tk);
        QCOMPARE(S.note(), 0);
        QCOMPARE(tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(S.text(40 + k), QStringLiteral("typed %1").arg(k));
            QCOMPARE(tk.columnText(k), QStringLiteral("slot %1").arg(k));
        }
    }

    // A step back from each note (and a note shown by number): the columns
    // go into the slots of the note left, the picture and the columns follow
    // the note before, from note I to note V.
    void stepsBackAndNotesShownByNumber_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");  // -1: a step back, else the note shown
        QTest::addColumn<int>("shown");
        // Adding 4 and taking the remainder by 5 is a step back without a negative number: 3 gives
        // 2 and 0 gives 4, whereas (0 - 1) % 5 would be -1 in C++.
        for (int from = 0; from < 5; ++from)
            QTest::addRow("back from %d", from) << from << -1 << (from + 4) % 5;
        QTest::addRow("note V from I") << 0 << 4 << 4;
        // Showing the note already shown must not bring back its old slot texts over what was
        // typed.
        QTest::addRow("note III from III") << 2 << 2 << 2;
        QTest::addRow("note I from IV") << 3 << 0 << 0;
    }
    void stepsBackAndNotesShownByNumber() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, shown);
        FakeToolkit tk;
        store::SlotStore S;
        for (int note = 0; note < 5; ++note)
            for (int k = 0; k < kColumnCount; ++k) S.setText(note * 10 + k, textFor(note, k));
        S.setNote(from);
        for (int k = 0; k < kColumnCount; ++k) tk.type(k, QStringLiteral("typed %1").arg(k));
        if (to < 0)
            S.step(Selector::Note, tk, tk, store::Direction::Back);
        else
            S.showNote(to, tk, tk);
        QCOMPARE(S.note(), shown);
        QCOMPARE(S.memoGroup(), 0);
        QCOMPARE(tk.notePicture, shown);
        QVERIFY(tk.calls.indexOf(QStringLiteral("showNotePicture")) <
                tk.calls.indexOf(QStringLiteral("showSlotText 0")));
        for (int k = 0; k < kColumnCount; ++k) {
            // When the note stays the same, only the columns are checked: they keep the typed
            // text. Otherwise the slots of the note left must hold it.
            if (shown != from)
                QCOMPARE(S.text(from * 10 + k), QStringLiteral("typed %1").arg(k));
            QCOMPARE(tk.columnText(k),
                     shown == from ? QStringLiteral("typed %1").arg(k) : textFor(shown, k));
            QCOMPARE(tk.columns[k].slot, shown * 10 + k);
        }
    }

    void aNoteOffTheButtonIsAnError() {
        FakeToolkit tk;
        store::SlotStore S;
        // Notes run from 0 to 4, so 5 and -1 are the nearest values outside. Both must throw and
        // leave the note as it was.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, S.showNote(5, tk, tk));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, S.showNote(-1, tk, tk));
        QCOMPARE(S.note(), 0);
    }

    void pictureChangesBeforeAnyTextIsShown() {
        FakeToolkit tk;
        store::SlotStore S;
        S.step(Selector::Note, tk, tk);
        const int picture = tk.calls.indexOf(QStringLiteral("showNotePicture"));
        // indexOf() gives -1 for a call that was not made, and -1 would pass as earlier than any
        // text; hence this check before the order is compared.
        QVERIFY(picture >= 0);
        QVERIFY(picture < tk.calls.indexOf(QStringLiteral("showSlotText 0")));
    }

    // A switch shows each column the slot it stands for, which keeps its undo
    // history in the column: a switch begins no new histories.
    void aSwitchShowsEachColumnItsSlot() {
        FakeToolkit tk;
        store::SlotStore S;
        S.step(Selector::Note, tk, tk);
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columns[k].slot, 10 + k);
        S.step(Selector::MemoGroup, tk, tk);
        // A slot is group * 50 + note * 10 + column. With group 1 and note 1 that is 60 + k.
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columns[k].slot, 60 + k);
        QCOMPARE(tk.newHistories, 0);
        S.showFirstNote(tk, tk);
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columns[k].slot, k);
        // Going to the first note does begin new histories, counted once for the whole call and
        // not once a column.
        QCOMPARE(tk.newHistories, 1);
    }

    void memoGroupEToANoteIII() {
        FakeToolkit tk;
        store::SlotStore S;
        S.setMemoGroup(4);
        S.setNote(2);
        for (int k = 0; k < kColumnCount; ++k) {
            // Group E is 4, so its note III has the slots 4 * 50 + 2 * 10 + k = 220 + k, and the
            // same note of group A has 20 + k. The group step wraps from 4 to 0 and keeps the
            // note.
            S.setText(20 + k, QStringLiteral("A III %1").arg(k));
            tk.type(k, QStringLiteral("E III %1").arg(k));
        }
        S.step(Selector::MemoGroup, tk, tk);
        QCOMPARE(S.memoGroup(), 0);
        QCOMPARE(S.note(), 2);
        QCOMPARE(tk.memoGroupPicture, 0);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(S.text(220 + k), QStringLiteral("E III %1").arg(k));
            QCOMPARE(tk.columnText(k), QStringLiteral("A III %1").arg(k));
        }
    }

    void lineBreaksSurviveManySwitches() {
        FakeToolkit tk;
        store::SlotStore S;
        // CRLF, a lone LF and a lone CR are mixed on purpose: none may be turned into another on
        // the way to a slot and back.
        const QString text = QStringLiteral("a\r\n\r\nb\nc\rd\r\n");
        tk.type(3, text);
        for (int i = 0; i < 5 * 5 * 3; ++i) {
            S.step(Selector::Note, tk, tk);
            // i % 5 == 4 is the step that has just wrapped to note I, so each group is left from
            // there. The text rests in slot 3 while the other notes and groups are shown.
            if (i % 5 == 4)
                S.step(Selector::MemoGroup, tk, tk);
        }
        // 75 note steps and 15 group steps: back at group A note I.
        QCOMPARE(S.memoGroup(), 0);
        QCOMPARE(S.note(), 0);
        QCOMPARE(tk.columnText(3), text);
    }

    void showingNoteIOverwritesUnstoredColumnsAndKeepsOtherGroups() {
        FakeToolkit tk;
        store::SlotStore S;
        // Each slot holds its own number, so one slot overwritten or moved is found by the loop at
        // the end.
        for (int i = 0; i < store::SlotArray::kSize; ++i) S.setText(i, QString::number(i));
        S.setMemoGroup(2);
        S.setNote(3);
        // Group 2 and note 3 make this column slot 130. A step would store the text there;
        // showFirstNote() must drop it, and slot 130 still reads "130" afterwards.
        tk.type(0, QStringLiteral("typed, never stored"));
        S.showFirstNote(tk, tk);
        QCOMPARE(S.memoGroup(), 0);
        QCOMPARE(S.note(), 0);
        QCOMPARE(tk.memoGroupPicture, 0);
        QCOMPARE(tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), QString::number(k));
        for (int i = 0; i < store::SlotArray::kSize; ++i) QCOMPARE(S.text(i), QString::number(i));
    }

    void indexOffTheStoreIsAnError() {
        store::SlotArray texts;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, texts[250]);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, texts[-1]);
        store::SlotStore S;
        // setMemoGroup() and slotIndex() accept the group without an error: 5 * 50 is 250, the
        // first index past the five groups. The error comes only when showColumns() needs the text
        // there.
        S.setMemoGroup(5);  // beyond what any step leaves
        QCOMPARE(S.slotIndex(0), 250);
        FakeToolkit tk;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, S.showColumns(tk));
    }
};

QTEST_GUILESS_MAIN(TestSlotStore)
#include "test_slot_store.moc"
