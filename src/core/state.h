#pragma once

#include <QString>
#include <array>

#include "core/int16.h"

// The 250 text slots: 5 memo groups x 5 notes x 10 columns. Indexing off the
// store raises OutOfRange.
class SlotArray {
public:
    static constexpr int kSize = 250;

    QString& operator[](int index) { return slots_[checked(index)]; }
    const QString& operator[](int index) const { return slots_[checked(index)]; }

private:
    static std::size_t checked(int index) {
        if (index < 0 || index >= kSize)
            throw RuntimeError(ErrorKind::OutOfRange, QStringLiteral("slot index out of range"));
        return static_cast<std::size_t>(index);
    }
    std::array<QString, kSize> slots_;
};

// The window's whole run-time state, empty or 0 when the window is created.
struct FormState {
    QString InpText;   // line buffer while a memo file is read
    QString OutText;   // line buffer while the memo file is written
    QString BackFile;  // full path of the memo file last loaded, saved or named by the settings
    Int16 MaxCnt;      // last slot that goes to and comes from the memo file (49 once started)
    Int16 Idx;         // the one loop index of every slot and column loop
    Int16 FrontSW;     // always on top: 1 on top, -1 normal
    Int16 MemoNo;      // memo group 0..4 (A..E)
    Int16 NoteNo;      // note 0..4 (I..V)
    SlotArray SlotText;
};
