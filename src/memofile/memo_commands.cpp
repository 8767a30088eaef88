#include "memofile/memo_commands.h"

#include "store/slot_store.h"

namespace memofile {

void cmdLoad_Click(FormState& /*S*/, Toolkit& /*tk*/) {}

void cmdSave_Click(FormState& S, Toolkit& tk) { store::StoreVisibleNote(S, tk); }

void ReloadLastFile(FormState& S, Toolkit& tk) { store::RefreshView(S, tk); }

}  // namespace memofile
