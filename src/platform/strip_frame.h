// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QRect>
#include <functional>
#include <memory>

class QEvent;
class QWidget;

// What the strip window asks of the frame the window system puts around it,
// in Qt's device-independent pixels: the outer geometry (frame and title bar
// included), the frame itself, a request for an outer geometry, and an
// unstored width fitted to the screen. Behind it stand the X11 frame watch
// (platform/x11_frame_watch.h), agreed with the X server's own answers, and
// the frame of every other platform (platform/widget_frame.h), which keeps
// Qt's frame margins.
class StripFrame {
public:
    virtual ~StripFrame() = default;

    // Until the window system has framed the window, what was asked for
    // stands in for the frame it does not know yet.
    virtual QRect outer() const = 0;
    virtual QMargins frame() const = 0;
    // A place asked for (`placeAsked`) is passed on even where the window
    // already stands, so the window manager keeps it.
    virtual void ask(const QRect& outer, bool placeAsked) = 0;
    // Where nobody asked for a width, the window is no wider than `area`.
    virtual void fitUnaskedWidthInto(const QRect& area) = 0;
    // Whether the window can know its place: not under a frame that is
    // mostly an invisible margin.
    virtual bool placeIsKnown() const { return true; }

    // The window passes on what it hears of itself: a resize, before its
    // own handling runs; any event, after it.
    virtual void resized(bool /*spontaneous*/) {}
    virtual void afterEvent(QEvent* /*event*/) {}
};

// The frame of `window` for the platform Qt runs on. `sizeGiven` runs when
// the window system gave the window a size nobody asked for, or answered a
// request with another, and no resize event says so.
std::unique_ptr<StripFrame> makeStripFrame(QWidget& window, std::function<void()> sizeGiven);
