// SPDX-License-Identifier: MIT
#pragma once

class QAbstractButton;

// Enter and the keypad's Enter click a focused button as Space does, as
// they do in dialogs and on Windows: the button goes down while the key is
// held and is clicked when it is let go.
void clickOnEnter(QAbstractButton* button);
