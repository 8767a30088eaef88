// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

class QStyleOptionButton;

// A push button that shows a switch the program keeps: it is checkable, so
// assistive technology reports it as on or off, but a click (by the mouse,
// the keyboard or an assistive action) only reports the click; the program
// sets the state with setChecked. Its face stays the one of an unchecked
// button: the picture on it shows the state.
class SwitchButton : public QPushButton {
    Q_OBJECT
public:
    explicit SwitchButton(QWidget* parent);

protected:
    void nextCheckState() override;
    void initStyleOption(QStyleOptionButton* option) const override;
};
