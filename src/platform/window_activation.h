// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

// Gives the keyboard to the window of another program, where the window
// system lets one program ask for that.
class WindowActivation {
public:
    virtual ~WindowActivation() = default;

    // Asks for the top-level window under the pointer to become the active
    // one, when it is another program's. Whether a request went out; what the
    // window manager makes of it is not looked at.
    virtual bool activateOtherWindowUnderPointer() = 0;
};

// On X11 the window manager is asked, as a pager asks it (x11_window_activation.h);
// where Qt does not run on X11 (its Wayland platform lets no window activate
// another) nothing is asked and the answer is always false.
std::unique_ptr<WindowActivation> windowActivationForPlatform();
