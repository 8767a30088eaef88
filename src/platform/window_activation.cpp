// SPDX-License-Identifier: MIT
#include "platform/window_activation.h"

#include "platform/x11_frame_watch.h"
#include "platform/x11_window_activation.h"

namespace {

// Stands in without an X11 connection, so callers get an object rather than null.
class NoWindowActivation final : public WindowActivation {
public:
    bool activateOtherWindowUnderPointer() override { return false; }
};

}  // namespace

std::unique_ptr<WindowActivation> windowActivationForPlatform() {
    // Also null before the QGuiApplication exists: called that early, even on X11, this yields the
    // object that never asks.
    if (xcb_connection_t* c = X11FrameWatch::connection())
        return std::make_unique<X11WindowActivation>(c);
    return std::make_unique<NoWindowActivation>();
}
