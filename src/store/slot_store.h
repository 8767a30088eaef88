// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <array>
#include <utility>

#include "core/toolkit.h"

namespace store {

// The 250 text slots: 5 memo groups x 5 notes x 10 columns. Indexing off the
// store raises RuntimeError.
class SlotArray {
public:
    static constexpr int kSize = 250;

    QString& operator[](int index) { return slots_[checked(index)]; }
    const QString& operator[](int index) const { return slots_[checked(index)]; }

private:
    static std::size_t checked(int index);
    std::array<QString, kSize> slots_;
};

// The two buttons that step through the store: the note button (notes I to
// V) and the memo-group button (groups A to E).
enum class Selector { Note, MemoGroup };
// Which way a step goes: on to the next (the button's click), or back to the
// one before (after the first, to the fifth).
enum class Direction { Forward, Back };

// The slots and which ten of them the columns show: column k shows slot
// memoGroup() x 50 + note() x 10 + k.
class SlotStore {
public:
    // A slot's text; a slot off the store raises RuntimeError. Texts are
    // handed out and taken in as they are, sharing their data.
    const QString& text(int slot) const { return slots_[slot]; }
    void setText(int slot, QString text) { slots_[slot] = std::move(text); }

    // The note shown, 0..4 (I..V), and the memo group shown, 0..4 (A..E).
    int note() const { return note_; }
    int memoGroup() const { return memoGroup_; }
    // Which note or memo group the columns stand for, with nothing shown:
    // neither the columns nor the pictures change. Any number is taken; a
    // slot it leads off the store raises RuntimeError once it is used.
    void setNote(int note) { note_ = note; }
    void setMemoGroup(int memoGroup) { memoGroup_ = memoGroup; }

    // The slot column `column` shows, and the one it shows on note `note`
    // of the memo group shown.
    int slotIndex(int column) const { return slotIndex(note_, column); }
    int slotIndex(int note, int column) const { return memoGroup_ * 50 + note * 10 + column; }

    // The ten column texts into the slots of the note shown.
    void storeColumns(const TextColumns& columns);
    // The slots of the note shown into the ten columns; each column has the
    // undo history it kept for the slot it shows.
    void showColumns(TextColumns& columns) const;
    // Note I of memo group A, both selector buttons showing their first
    // picture, slots 0 to 9 in the columns; what the columns held and was not
    // stored is gone, and every slot begins a new undo history.
    void showFirstNote(TextColumns& columns, ButtonPictures& pictures);
    // A click of a selector button: the columns are stored, its counter steps
    // on (after the fifth back to the first), the button shows the counter's
    // picture, and the columns show the note the counters name now.
    // Stepped Back, the counter goes to the one before instead (from the
    // first to the fifth), all else as on a click.
    void step(Selector selector, TextColumns& columns, ButtonPictures& pictures,
              Direction direction = Direction::Forward);
    // The columns are stored and note `note` (0..4) of the memo group shown
    // is shown as the note button shows it: its picture first, then its slots.
    void showNote(int note, TextColumns& columns, ButtonPictures& pictures);

private:
    SlotArray slots_;
    int note_ = 0;
    int memoGroup_ = 0;
};

}  // namespace store
