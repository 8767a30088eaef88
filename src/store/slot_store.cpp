// SPDX-License-Identifier: MIT
#include "store/slot_store.h"

#include "core/runtime_error.h"

namespace store {

namespace {
constexpr int kLastCounter = 4;  // notes I..V, memo groups A..E
}

std::size_t SlotArray::checked(int index) {
    // Checked before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= kSize)
        throw RuntimeError(QStringLiteral("slot index out of range"));
    return static_cast<std::size_t>(index);
}

void SlotStore::storeColumns(const TextColumns& columns) {
    for (int k = 0; k < kColumnCount; ++k) SlotText[slotIndex(k)] = columns.columnText(k);
}

void SlotStore::showColumns(TextColumns& columns) const {
    for (int k = 0; k < kColumnCount; ++k)
        columns.showSlotText(k, slotIndex(k), SlotText[slotIndex(k)]);
}

// The columns are not stored first; a caller that needs their text kept must call storeColumns
// before this.
void SlotStore::showFirstNote(TextColumns& columns, ButtonPictures& pictures) {
    MemoNo = 0;
    NoteNo = 0;
    pictures.showMemoGroupPicture(0);
    pictures.showNotePicture(0);
    columns.beginNewHistories();
    showColumns(columns);
}

void SlotStore::step(Selector selector, TextColumns& columns, ButtonPictures& pictures) {
    // Storing comes before the counter moves and showing after it, so slotIndex is asked once at
    // the old position and once at the new.
    storeColumns(columns);
    int& counter = selector == Selector::Note ? NoteNo : MemoNo;
    // Counts 0 to 4 and wraps: 3 gives 4, 4 gives 0. The reference changes the chosen member
    // itself and leaves the other counter alone.
    counter = counter + 1 > kLastCounter ? 0 : counter + 1;
    if (selector == Selector::Note)
        pictures.showNotePicture(counter);
    else
        pictures.showMemoGroupPicture(counter);
    showColumns(columns);
}

}  // namespace store
