// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

// Keys as the window system delivers them, for the typing benchmarks.
namespace bench {

// One key typed into `box`: its press and release, handled at once.
inline void typeKey(QWidget* box, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
}

// The caret to the end of the text, where the next key goes.
inline void toEnd(QPlainTextEdit* box) {
    QTextCursor c = box->textCursor();
    c.movePosition(QTextCursor::End);
    box->setTextCursor(c);
}

}  // namespace bench
