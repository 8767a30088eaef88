// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <optional>

#include "platform/strip_frame.h"

// The strip's frame where Qt does not run on X11 (a Wayland compositor, Qt's
// offscreen platform): Qt's own frame margins, which are known only once the
// window is shown and framed. Until then what was asked for stands in for
// them, and is applied once a frame is known or after 2 s without one; a
// window manager that frames the window later gets the outer size once more.
// While the user drags the frame, the window system can answer a size asked
// for with the dragged one and report nothing more: a short while after each
// request the size the window system last reported wins (backing off, with
// an end to the tries).
class WidgetFrame final : public StripFrame {
public:
    explicit WidgetFrame(QWidget& window);

    QRect outer() const override;
    QMargins frame() const override;
    void ask(const QRect& outer, bool placeAsked) override;
    void fitUnaskedWidthInto(const QRect& area) override;
    void resized(bool spontaneous) override;
    void afterEvent(QEvent* event) override;

    // The window system framed the window, or the wait for a frame ended.
    bool isFramed() const { return framed_; }

private:
    bool isAskedSizeRounded(const QSize& client, const QSize& asked) const;
    bool isFixedByState() const;
    void applyPendingWhenFramed();
    void fitLateFrame();
    void settle();

    QWidget& window_;
    // Parts of the outer frame asked for before the window was framed.
    struct Pending {
        std::optional<int> left, top, width, height;
        bool any() const { return left || top || width || height; }
    } pending_;
    bool framed_ = false;
    // The outer geometry asked for, given to the client area when the wait for
    // a frame ended without one.
    std::optional<QRect> sizedWithoutFrame_;
    // The outer size last asked for once the frame was known, and the
    // client size that gave; a width asked for (a stored one).
    struct AskedSize {
        QSize outer, client;
    };
    std::optional<AskedSize> asked_;
    bool widthAsked_ = false;
    QTimer frameTimeout_;
    QTimer settle_;
    int settleTries_ = 0;
};
