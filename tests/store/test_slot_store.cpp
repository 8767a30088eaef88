// SPDX-License-Identifier: MIT
#include <QtTest>

#include "controller/strip_controller.h"
#include "store/slot_store.h"
#include "support/fake_toolkit.h"

// Note and memo-group switching on the fake toolkit, driven through the
// window controller as the real buttons drive it.
class TestSlotStore : public QObject {
    Q_OBJECT

    static QString textFor(int note, int column) {
        return QStringLiteral("note %1 col %2\r\nsecond line").arg(note).arg(column);
    }

private slots:
    void fiveNoteClicksReturnWithEveryTypedTextStored() {
        FakeToolkit tk;
        StripController form(tk);
        StripState& S = form.state();
        for (int note = 0; note < 5; ++note) {
            QCOMPARE(int(S.slotStore.NoteNo), note);
            for (int k = 0; k < kColumnCount; ++k) tk.type(k, textFor(note, k));
            form.cmdNoteNo_Click();
        }
        QCOMPARE(int(S.slotStore.NoteNo), 0);
        QCOMPARE(tk.notePicture, 0);
        for (int note = 0; note < 5; ++note)
            for (int k = 0; k < kColumnCount; ++k)
                QCOMPARE(S.slotStore.SlotText[note * 10 + k], textFor(note, k));
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), textFor(0, k));
    }

    void noteVWrapsToNoteI() {
        FakeToolkit tk;
        StripController form(tk);
        StripState& S = form.state();
        S.slotStore.NoteNo = 4;
        for (int k = 0; k < kColumnCount; ++k) {
            S.slotStore.SlotText[k] = QStringLiteral("slot %1").arg(k);
            tk.type(k, QStringLiteral("typed %1").arg(k));
        }
        form.cmdNoteNo_Click();
        QCOMPARE(int(S.slotStore.NoteNo), 0);
        QCOMPARE(tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(S.slotStore.SlotText[40 + k], QStringLiteral("typed %1").arg(k));
            QCOMPARE(tk.columnText(k), QStringLiteral("slot %1").arg(k));
        }
    }

    void pictureChangesBeforeAnyTextIsShown() {
        FakeToolkit tk;
        StripController form(tk);
        form.cmdNoteNo_Click();
        const int picture = tk.calls.indexOf(QStringLiteral("showNotePicture"));
        QVERIFY(picture >= 0);
        QVERIFY(picture < tk.calls.indexOf(QStringLiteral("showSlotText 0")));
    }

    // A switch shows each column the slot it stands for, which keeps its undo
    // history in the column: a switch begins no new histories.
    void aSwitchShowsEachColumnItsSlot() {
        FakeToolkit tk;
        StripController form(tk);
        form.cmdNoteNo_Click();
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columns[k].slot, 10 + k);
        form.cmdMemoNo_Click();
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columns[k].slot, 60 + k);
        QCOMPARE(tk.newHistories, 0);
        form.state().slotStore.showFirstNote(tk, tk);
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columns[k].slot, k);
        QCOMPARE(tk.newHistories, 1);
    }

    void memoGroupEToANoteIII() {
        FakeToolkit tk;
        StripController form(tk);
        StripState& S = form.state();
        S.slotStore.MemoNo = 4;
        S.slotStore.NoteNo = 2;
        for (int k = 0; k < kColumnCount; ++k) {
            S.slotStore.SlotText[20 + k] = QStringLiteral("A III %1").arg(k);
            tk.type(k, QStringLiteral("E III %1").arg(k));
        }
        form.cmdMemoNo_Click();
        QCOMPARE(int(S.slotStore.MemoNo), 0);
        QCOMPARE(int(S.slotStore.NoteNo), 2);
        QCOMPARE(tk.memoGroupPicture, 0);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(S.slotStore.SlotText[220 + k], QStringLiteral("E III %1").arg(k));
            QCOMPARE(tk.columnText(k), QStringLiteral("A III %1").arg(k));
        }
    }

    void lineBreaksSurviveManySwitches() {
        FakeToolkit tk;
        StripController form(tk);
        const QString text = QStringLiteral("a\r\n\r\nb\nc\rd\r\n");
        tk.type(3, text);
        for (int i = 0; i < 5 * 5 * 3; ++i) {
            form.cmdNoteNo_Click();
            if (i % 5 == 4)
                form.cmdMemoNo_Click();
        }
        // 75 note clicks and 15 group clicks: back at group A note I.
        QCOMPARE(int(form.state().slotStore.MemoNo), 0);
        QCOMPARE(int(form.state().slotStore.NoteNo), 0);
        QCOMPARE(tk.columnText(3), text);
    }

    void showingNoteIOverwritesUnstoredColumnsAndKeepsOtherGroups() {
        FakeToolkit tk;
        StripController form(tk);
        StripState& S = form.state();
        for (int i = 0; i < store::SlotArray::kSize; ++i)
            S.slotStore.SlotText[i] = QString::number(i);
        S.slotStore.MemoNo = 2;
        S.slotStore.NoteNo = 3;
        tk.type(0, QStringLiteral("typed, never stored"));
        S.slotStore.showFirstNote(tk, tk);
        QCOMPARE(int(S.slotStore.MemoNo), 0);
        QCOMPARE(int(S.slotStore.NoteNo), 0);
        QCOMPARE(tk.memoGroupPicture, 0);
        QCOMPARE(tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), QString::number(k));
        for (int i = 0; i < store::SlotArray::kSize; ++i)
            QCOMPARE(S.slotStore.SlotText[i], QString::number(i));
    }

    void indexOffTheStoreIsAnError() {
        store::SlotArray texts;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, texts[250]);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, texts[-1]);
        store::SlotStore S;
        S.MemoNo = 5;  // beyond what any handler leaves
        QCOMPARE(S.slotIndex(0), 250);
        FakeToolkit tk;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, S.showColumns(tk));
    }
};

QTEST_GUILESS_MAIN(TestSlotStore)
#include "test_slot_store.moc"
