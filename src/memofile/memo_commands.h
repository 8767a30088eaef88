#pragma once

#include "app/state.h"
#include "app/toolkit.h"

// The three commands that move slots 0..MaxCnt between the store and a memo file.
namespace memofile {

void cmdLoad_Click(FormState& S, Toolkit& tk);
void cmdSave_Click(FormState& S, Toolkit& tk);
void ReloadLastFile(FormState& S, Toolkit& tk);

}  // namespace memofile
