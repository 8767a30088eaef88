#pragma once

#include "core/state.h"
#include "core/toolkit.h"

// The slot store's shared steps and the two selector buttons. Each loop runs
// on the state's shared Idx and leaves it at 10.
namespace store {

// The slot shown in column `column` of the current note, in 16-bit arithmetic.
Int16 slotIndex(const FormState& S, Int16 column);

void StoreVisibleNote(FormState& S, Toolkit& tk);
void ShowNote(FormState& S, Toolkit& tk);
void RefreshView(FormState& S, Toolkit& tk);

void cmdNoteNo_Click(FormState& S, Toolkit& tk);
void cmdMemoNo_Click(FormState& S, Toolkit& tk);

}  // namespace store
