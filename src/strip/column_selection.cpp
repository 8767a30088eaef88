// SPDX-License-Identifier: MIT
#include "strip/column_selection.h"

namespace strip {

void focusAndSelectAll(StripColumns& columns, int column) {
    // Focus moves before the selection is made, so a focus handler that runs during the move
    // cannot undo the selection.
    columns.focusColumn(column);
    columns.selectColumnText(column);
}

void selectAll(StripColumns& columns, int column) {
    columns.selectColumnText(column);
}

void clearSelection(StripColumns& columns, int column) {
    columns.clearColumnSelection(column);
}

}  // namespace strip
