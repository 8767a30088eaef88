// SPDX-License-Identifier: MIT
#include "window/column_selection.h"

namespace window {

// Forwards focus and selection requests for one column to TextColumns; no state is kept here, and
// the index is passed on as given.
void focusAndSelectAll(TextColumns& columns, int column) {
    columns.focusColumn(column);
    columns.selectColumnText(column);
}

void selectAll(TextColumns& columns, int column) {
    columns.selectColumnText(column);
}

void clearSelection(TextColumns& columns, int column) {
    columns.clearColumnSelection(column);
}

}  // namespace window
