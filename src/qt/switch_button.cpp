// SPDX-License-Identifier: MIT
#include "qt/switch_button.h"

#include <QStyleOptionButton>

SwitchButton::SwitchButton(QWidget* parent) : QPushButton(parent) {
    setCheckable(true);
}

void SwitchButton::nextCheckState() {
    // The click is reported; whoever keeps the switch sets the new state.
}

void SwitchButton::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    option->state &= ~QStyle::State_On;  // a checked button would be drawn pressed in
}
