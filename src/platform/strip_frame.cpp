// SPDX-License-Identifier: MIT
#include "platform/strip_frame.h"

#include "platform/widget_frame.h"
#include "platform/x11_frame_watch.h"

// Chooses the frame by whether Qt holds an X11 connection; `sizeGiven` reaches only the X11 watch
// and is dropped otherwise.
std::unique_ptr<StripFrame> makeStripFrame(QWidget& window, std::function<void()> sizeGiven) {
    if (X11FrameWatch::connection())
        return std::make_unique<X11FrameWatch>(window, std::move(sizeGiven));
    return std::make_unique<WidgetFrame>(window);
}
