// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/window_activation.h"

struct xcb_connection_t;

// The window manager asked to activate the client window under the pointer,
// through a _NET_ACTIVE_WINDOW message to the root window with source
// indication 2 (a pager's request, which window managers honour whatever
// the focus-stealing rules say of the program asking). The window under the
// pointer is the topmost viewable frame or client of the root window that
// holds the pointer, override-redirect windows (a drag's icon, menus) passed
// over; its client is the window in it that carries WM_STATE. A window of
// this program is no other program's, and is left alone.
class X11WindowActivation final : public WindowActivation {
public:
    explicit X11WindowActivation(xcb_connection_t* connection);

    bool activateOtherWindowUnderPointer() override;

private:
    std::uint32_t clientWindowOf(std::uint32_t window, int depth) const;
    bool isOwnWindow(std::uint32_t window) const;

    xcb_connection_t* connection_;
    std::uint32_t wmStateAtom_;
    std::uint32_t activeWindowAtom_;
};
