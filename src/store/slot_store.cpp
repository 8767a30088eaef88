// SPDX-License-Identifier: MIT
#include "store/slot_store.h"

#include "core/runtime_error.h"

namespace store {

namespace {
// Copies text between the visible columns and the slots picked by the note and memo-group
// counters. Since slotIndex reads both counters, a move stores the columns first, then changes a
// counter, its picture and the columns. Showing the first note skips the storing.
constexpr int kLastCounter = 4;  // notes I..V, memo groups A..E
}

std::size_t SlotArray::checked(int index) {
    if (index < 0 || index >= kSize)
        throw RuntimeError(QStringLiteral("slot index out of range"));
    return static_cast<std::size_t>(index);
}

void SlotStore::storeColumns(const TextColumns& columns) {
    for (int k = 0; k < kColumnCount; ++k) slots_[slotIndex(k)] = columns.columnText(k);
}

void SlotStore::showColumns(TextColumns& columns) const {
    for (int k = 0; k < kColumnCount; ++k)
        columns.showSlotText(k, slotIndex(k), slots_[slotIndex(k)]);
}

void SlotStore::showFirstNote(TextColumns& columns, ButtonPictures& pictures) {
    memoGroup_ = 0;
    note_ = 0;
    pictures.showMemoGroupPicture(0);
    pictures.showNotePicture(0);
    columns.beginNewHistories();
    showColumns(columns);
}

void SlotStore::step(Selector selector, TextColumns& columns, ButtonPictures& pictures,
                     Direction direction) {
    // Must come before the counter moves, or the texts would land in the slots of the note being
    // opened.
    storeColumns(columns);
    int& counter = selector == Selector::Note ? note_ : memoGroup_;
    // Wraps without carrying into the other counter: Forward from group 1, note 4 (slots 90 to 99)
    // gives group 1, note 0 (slots 50 to 59).
    if (direction == Direction::Forward)
        counter = counter + 1 > kLastCounter ? 0 : counter + 1;
    else
        counter = counter - 1 < 0 ? kLastCounter : counter - 1;
    if (selector == Selector::Note)
        pictures.showNotePicture(counter);
    else
        pictures.showMemoGroupPicture(counter);
    showColumns(columns);
}

void SlotStore::showNote(int note, TextColumns& columns, ButtonPictures& pictures) {
    // Checked before storing, so a refused note changes nothing.
    if (note < 0 || note > kLastCounter)
        throw RuntimeError(QStringLiteral("no such note"));
    storeColumns(columns);
    note_ = note;
    pictures.showNotePicture(note_);
    showColumns(columns);
}

}  // namespace store
