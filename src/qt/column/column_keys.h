// SPDX-License-Identifier: MIT
#pragma once

class QPlainTextEdit;

// Keys a column takes besides those of Qt's text box, as Windows and GTK
// users expect them: Shift+F10 opens the column's menu at the caret, as the
// Menu key does; Ctrl+Y redoes, as Ctrl+Shift+Z does.
void addColumnKeys(QPlainTextEdit* column);
