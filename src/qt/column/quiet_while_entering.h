// SPDX-License-Identifier: MIT
#pragma once

class QObject;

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
