// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QObject;
class QWidget;

// What the strip offers to assistive technology (screen readers, through
// AT-SPI on Linux) beyond Qt's own widget interfaces: the strip window and
// its columns offer only the parts that are shown, so the hidden memo-group
// button and a column's hidden scroll bars are in no accessibility tree; the
// columns offer their text; the on-top button is a check box whose actions
// click it. The window is a frame to assistive technology, as a main window is.
// A column and its parts report extents cut to the window, where they are
// seen (a column is taller than the window it stands in). Tooltips are read
// as spokenText gives them.
//
// Installs the interfaces once for the application; call it before the first
// strip window is created.
void installStripAccessibility();

// A text as assistive technology is given it: the Roman numerals Ⅰ to Ⅻ
// (and ⅰ to ⅻ) written in digits, since speech engines read them as Latin
// letters ("III頁").
QString spokenText(const QString& text);

// After a page turn: once the event that turned the page has ended (the
// columns hold the new page's texts by then), the column that has the focus
// is announced again, with its new text. Nothing when no column of `window`
// has the focus.
void announceFocusedColumnAgain(QWidget* window);
