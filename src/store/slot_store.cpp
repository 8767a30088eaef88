#include "store/slot_store.h"

namespace store {

namespace {
constexpr int16_t kLastCounter = 4;  // notes I..V, memo groups A..E
}

Int16 slotIndex(const FormState& S, Int16 column) {
    return S.MemoNo * Int16(50) + S.NoteNo * Int16(10) + column;
}

void StoreVisibleNote(FormState& S, Toolkit& tk) {
    for (S.Idx = 0; S.Idx < kColumnCount; ++S.Idx)
        S.SlotText[slotIndex(S, S.Idx)] = tk.columnText(S.Idx);
}

void ShowNote(FormState& S, Toolkit& tk) {
    for (S.Idx = 0; S.Idx < kColumnCount; ++S.Idx)
        tk.setColumnText(S.Idx, S.SlotText[slotIndex(S, S.Idx)]);
}

void RefreshView(FormState& S, Toolkit& tk) {
    S.MemoNo = 0;
    S.NoteNo = 0;
    tk.showMemoGroupPicture(0);
    tk.showNotePicture(0);
    for (S.Idx = 0; S.Idx < kColumnCount; ++S.Idx) tk.setColumnText(S.Idx, S.SlotText[S.Idx]);
}

void cmdNoteNo_Click(FormState& S, Toolkit& tk) {
    StoreVisibleNote(S, tk);
    S.NoteNo = S.NoteNo + Int16(1);
    if (S.NoteNo > kLastCounter)
        S.NoteNo = 0;
    tk.showNotePicture(S.NoteNo);
    ShowNote(S, tk);
}

void cmdMemoNo_Click(FormState& S, Toolkit& tk) {
    StoreVisibleNote(S, tk);
    S.MemoNo = S.MemoNo + Int16(1);
    if (S.MemoNo > kLastCounter)
        S.MemoNo = 0;
    tk.showMemoGroupPicture(S.MemoNo);
    ShowNote(S, tk);
}

}  // namespace store
