// SPDX-License-Identifier: MIT
#pragma once

#include <QtCore/qnamespace.h>

#include "core/toolkit.h"

// A column box behaves as one unit: pressing, clicking or focusing it selects
// its whole text, leaving it clears the selection, and a drag from it offers a
// copy only. Each routine works on the one column it is given.
namespace window {

// A press or a click: the column takes the focus and its whole text is selected.
void focusAndSelectAll(TextColumns& columns, int column);
// The column got the focus some other way (Tab, a focus move of the logic).
void selectAll(TextColumns& columns, int column);
// The column lost the focus.
void clearSelection(TextColumns& columns, int column);

// What a program that receives a column's text may do with it.
inline constexpr Qt::DropActions kAllowedDragEffects = Qt::CopyAction;

}  // namespace window
