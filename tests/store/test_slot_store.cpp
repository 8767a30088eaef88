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
        FormState& S = form.state();
        for (int note = 0; note < 5; ++note) {
            QCOMPARE(int(S.NoteNo), note);
            for (int k = 0; k < kColumnCount; ++k) tk.type(k, textFor(note, k));
            form.cmdNoteNo_Click();
            QCOMPARE(int(S.Idx), 10);
        }
        QCOMPARE(int(S.NoteNo), 0);
        QCOMPARE(tk.notePicture, 0);
        for (int note = 0; note < 5; ++note)
            for (int k = 0; k < kColumnCount; ++k)
                QCOMPARE(S.SlotText[note * 10 + k], textFor(note, k));
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), textFor(0, k));
    }

    void noteVWrapsToNoteI() {
        FakeToolkit tk;
        StripController form(tk);
        FormState& S = form.state();
        S.NoteNo = 4;
        for (int k = 0; k < kColumnCount; ++k) {
            S.SlotText[k] = QStringLiteral("slot %1").arg(k);
            tk.type(k, QStringLiteral("typed %1").arg(k));
        }
        form.cmdNoteNo_Click();
        QCOMPARE(int(S.NoteNo), 0);
        QCOMPARE(tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(S.SlotText[40 + k], QStringLiteral("typed %1").arg(k));
            QCOMPARE(tk.columnText(k), QStringLiteral("slot %1").arg(k));
        }
    }

    void pictureChangesBeforeAnyTextIsShown() {
        FakeToolkit tk;
        StripController form(tk);
        form.cmdNoteNo_Click();
        const int picture = tk.calls.indexOf(QStringLiteral("showNotePicture"));
        QVERIFY(picture >= 0);
        QVERIFY(picture < tk.calls.indexOf(QStringLiteral("setColumnText 0")));
    }

    void memoGroupEToANoteIII() {
        FakeToolkit tk;
        StripController form(tk);
        FormState& S = form.state();
        S.MemoNo = 4;
        S.NoteNo = 2;
        for (int k = 0; k < kColumnCount; ++k) {
            S.SlotText[20 + k] = QStringLiteral("A III %1").arg(k);
            tk.type(k, QStringLiteral("E III %1").arg(k));
        }
        form.cmdMemoNo_Click();
        QCOMPARE(int(S.MemoNo), 0);
        QCOMPARE(int(S.NoteNo), 2);
        QCOMPARE(int(S.Idx), 10);
        QCOMPARE(tk.memoGroupPicture, 0);
        for (int k = 0; k < kColumnCount; ++k) {
            QCOMPARE(S.SlotText[220 + k], QStringLiteral("E III %1").arg(k));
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
        QCOMPARE(int(form.state().MemoNo), 0);
        QCOMPARE(int(form.state().NoteNo), 0);
        QCOMPARE(tk.columnText(3), text);
    }

    void refreshViewOverwritesUnstoredColumnsAndKeepsOtherGroups() {
        FakeToolkit tk;
        StripController form(tk);
        FormState& S = form.state();
        for (int i = 0; i < SlotArray::kSize; ++i) S.SlotText[i] = QString::number(i);
        S.MemoNo = 2;
        S.NoteNo = 3;
        tk.type(0, QStringLiteral("typed, never stored"));
        store::RefreshView(S, tk);
        QCOMPARE(int(S.MemoNo), 0);
        QCOMPARE(int(S.NoteNo), 0);
        QCOMPARE(int(S.Idx), 10);
        QCOMPARE(tk.memoGroupPicture, 0);
        QCOMPARE(tk.notePicture, 0);
        for (int k = 0; k < kColumnCount; ++k) QCOMPARE(tk.columnText(k), QString::number(k));
        for (int i = 0; i < SlotArray::kSize; ++i) QCOMPARE(S.SlotText[i], QString::number(i));
    }

    void indexOffTheStoreIsAnError() {
        SlotArray store;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, store[250]);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, store[-1]);
        FormState S;
        S.MemoNo = 5;  // beyond what any handler leaves
        QCOMPARE(int(store::slotIndex(S, 0)), 250);
        FakeToolkit tk;
        QVERIFY_THROWS_EXCEPTION(RuntimeError, store::ShowNote(S, tk));
    }

    void sixteenBitArithmeticRaisesInsteadOfWrapping() {
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16(32767) + Int16(1));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, -Int16(-32768));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16(300) * Int16(200));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, Int16::from(40000));
        QCOMPARE(int(Int16(-32767) - Int16(1)), -32768);
    }
};

QTEST_GUILESS_MAIN(TestSlotStore)
#include "test_slot_store.moc"
