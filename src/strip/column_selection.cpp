#include "strip/column_selection.h"

namespace strip {

namespace {

// Start first, then a length one past the end: that selects the whole text.
void selectWholeText(Toolkit& tk, int index) {
    tk.setColumnSelStart(index, 0);
    tk.setColumnSelLength(index, static_cast<int32_t>(tk.columnText(index).size()) + 1);
}

}  // namespace

void rtbText_MouseDown(Toolkit& tk, Int16 Index) {
    tk.focusColumn(Index);
    selectWholeText(tk, Index);
}

void rtbText_Click(Toolkit& tk, Int16 Index) {
    tk.focusColumn(Index);
    tk.setColumnClickProperty(Index, 0);
    selectWholeText(tk, Index);
}

void rtbText_GotFocus(Toolkit& tk, Int16 Index) {
    selectWholeText(tk, Index);
}

void rtbText_LostFocus(Toolkit& tk, Int16 Index) {
    tk.setColumnSelStart(Index, 0);
    tk.setColumnSelLength(Index, 0);
}

void rtbText_OLEStartDrag(Int16 /*Index*/, DragData& /*Data*/, int32_t& AllowedEffects) {
    AllowedEffects = kDropEffectCopy;
}

}  // namespace strip
