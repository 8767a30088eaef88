#pragma once

#include "core/int16.h"
#include "core/toolkit.h"

// A column box behaves as one unit: pressing, clicking or focusing it selects
// its whole text, leaving it clears the selection, and a drag from it offers a
// copy only. Each handler works on the box `Index` alone.
namespace strip {

void rtbText_MouseDown(Toolkit& tk, Int16 Index);
void rtbText_Click(Toolkit& tk, Int16 Index);
void rtbText_GotFocus(Toolkit& tk, Int16 Index);
void rtbText_LostFocus(Toolkit& tk, Int16 Index);
void rtbText_OLEStartDrag(Int16 Index, DragData& Data, int32_t& AllowedEffects);

}  // namespace strip
