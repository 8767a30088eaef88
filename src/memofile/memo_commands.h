#pragma once

#include "app/state.h"
#include "app/toolkit.h"

// The three commands that move slots 0..MaxCnt between the store and a memo file.
// A cancelled dialog ends a command with no effect (the save has stored the
// visible note by then); a save that does not reach its file leaves the old
// one as it was and shows a warning; so does a load from the dialog whose
// file cannot be read (after refreshing the view); every other failure,
// the start-up reload's included, is silent.
namespace memofile {

void cmdLoad_Click(FormState& S, Toolkit& tk);
void cmdSave_Click(FormState& S, Toolkit& tk);
void ReloadLastFile(FormState& S, Toolkit& tk);

}  // namespace memofile
