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

// While one of these lives, the text-selection and caret events of `column`
// reach no assistive technology. A column entered by the keyboard focus
// selects its whole text as it takes the focus, before Qt tells assistive
// technology of the focus: passed on, those events had a screen reader read
// the text once for the selection and again for the focus, which reads the
// column, its selection included.
class QuietWhileEntering {
public:
    explicit QuietWhileEntering(const QObject* column);
    ~QuietWhileEntering();
    QuietWhileEntering(const QuietWhileEntering&) = delete;
    QuietWhileEntering& operator=(const QuietWhileEntering&) = delete;

private:
    const QObject* outerColumn_;  // one entered around this one, if any
};

// After a page turn: once the event that turned the page has ended (the
// columns hold the new page's texts by then), the column that has the focus
// is announced again, with its new text. Nothing when no column of `window`
// has the focus.
void announceFocusedColumnAgain(QWidget* window);
