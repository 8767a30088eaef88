// SPDX-License-Identifier: MIT
#pragma once

#include <QFrame>
#include <QRect>
#include <functional>

class EventHandlers;
class QLabel;
class QLineEdit;

// The strip's find line: a small frameless window of its own just below the
// strip (the strip's layout stays as it is), with a line to type what to look
// for and a word on what was found. Typing tells the logic the text
// (txtFind_Change); Enter and F3 ask it for the next snippet that holds it
// (txtFind_FindNext), while the keyboard stays in the line. Esc closes the
// line and gives the keyboard back to the strip, whose focus is where the
// last find put it.
class FindLine : public QFrame {
    Q_OBJECT
public:
    // `stripFrame` gives the strip's outer frame, in pixels of the desktop.
    FindLine(QWidget* strip, std::function<QRect()> stripFrame);

    void setEvents(EventHandlers* events) { events_ = events; }

    // Shows the line below the strip with the keyboard in it, what it held
    // last selected, and tells the logic the text it looks for.
    void open();
    // Hides the line and activates the strip.
    void closeLine();
    // How many snippets hold the text; 0: the line says none does.
    void showFoundCount(int snippets);

    QLineEdit* line() const { return line_; }
    QString status() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void placeBelowStrip();

    QWidget* strip_;
    std::function<QRect()> stripFrame_;
    EventHandlers* events_ = nullptr;
    QLineEdit* line_;
    QLabel* status_;
};
