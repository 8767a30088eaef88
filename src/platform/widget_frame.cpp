// SPDX-License-Identifier: MIT
#include "platform/widget_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "platform/window_place_platform.h"

namespace {

// A window manager that frames late is waited for this long at most; a
// display without one never frames the window.
constexpr int kFrameTimeoutMs = 2000;

// How long the window waits after asking for a size before it compares the
// size the window system last reported with its own; each try that finds
// them still apart waits twice as long, up to 3.2 s, and after 16 tries
// (some 40 s of a window manager that never gives in) the window stops asking.
constexpr int kSettleMs = 100;
constexpr int kSettleDoublings = 5;
constexpr int kSettleTries = 16;

// How much Qt's Wayland platform may have added to a client size asked for
// at a scale but 1 (a pixel at the first showing, one at the activation).
constexpr int kScaleRoundingPixels = 2;

}  // namespace

WidgetFrame::WidgetFrame(QWidget& window) : window_(window) {
    frameTimeout_.setSingleShot(true);
    frameTimeout_.setInterval(kFrameTimeoutMs);
    QObject::connect(&frameTimeout_, &QTimer::timeout, &window_, [this] {
        framed_ = true;
        // With no frame known, the outer size asked for is given to the client
        // area; a window manager that frames the window later takes it back.
        if (frame().isNull() && (pending_.width || pending_.height))
            sizedWithoutFrame_ = outer();
        applyPendingWhenFramed();
    });
    settle_.setSingleShot(true);
    QObject::connect(&settle_, &QTimer::timeout, &window_, [this] { settle(); });
}

QMargins WidgetFrame::frame() const {
    const QWindow* w = window_.windowHandle();
    return w ? w->frameMargins() : QMargins();
}

QRect WidgetFrame::outer() const {
    const QRect frame = window_.frameGeometry();
    QSize size = frame.size();
    if (asked_ && isAskedSizeRounded(window_.size(), asked_->client))
        size = asked_->outer;
    return QRect(pending_.left.value_or(frame.x()), pending_.top.value_or(frame.y()),
                 pending_.width.value_or(size.width()), pending_.height.value_or(size.height()));
}

// At a scale but 1 Qt's Wayland platform rounds the frame it draws about
// the client area: each time it applies a configure that leaves the size to
// the window (at the first showing, at each activation), it gives the
// client area a pixel more each way. Taken as the window's size, that would
// grow the window at every start. So while the client area is what was
// asked or at most kScaleRoundingPixels larger, the outer size is the one
// asked for. At scale 1 sizes are exact.
bool WidgetFrame::isAskedSizeRounded(const QSize& client, const QSize& asked) const {
    if (window_.devicePixelRatioF() == 1.0)
        return client == asked;
    const QSize grown = client - asked;
    return grown.width() >= 0 && grown.height() >= 0 && grown.width() <= kScaleRoundingPixels &&
           grown.height() <= kScaleRoundingPixels;
}

bool WidgetFrame::isFixedByState() const {
    return window_.windowState() &
           (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

void WidgetFrame::ask(const QRect& outer, bool placeAsked) {
    const QRect now = this->outer();
    if (outer.width() != now.width())
        widthAsked_ = true;
    if (!framed_) {
        if (outer.x() != now.x())
            pending_.left = outer.x();
        if (outer.y() != now.y())
            pending_.top = outer.y();
        if (outer.width() != now.width())
            pending_.width = outer.width();
        if (outer.height() != now.height())
            pending_.height = outer.height();
    }
    // Only what changes or was asked for is passed on: a move nobody asked
    // for would take the window manager's own placement of a new window away.
    if (placeAsked || outer.topLeft() != now.topLeft())
        window_.move(outer.topLeft());  // a top-level window's position is its frame's
    // Qt never maps a top-level window whose client area is empty, and unmaps
    // one that becomes empty while the widget still counts as shown: no close
    // could reach it and the program would run on unseen. At least one pixel
    // each way keeps it mapped, as an X window always is.
    const QMargins m = frame();
    const QSize client(std::max(1, outer.width() - m.left() - m.right()),
                       std::max(1, outer.height() - m.top() - m.bottom()));
    if (framed_ || !m.isNull())
        asked_ = AskedSize{outer.size(), client};
    if (client != window_.size()) {
        window_.resize(client);
        if (window_.isVisible() && settleTries_ < kSettleTries) {
            settle_.setInterval(kSettleMs << std::min(settleTries_, kSettleDoublings));
            settle_.start();
        }
    }
}

// While the user drags the frame, the window manager can answer the size the
// strip asks for with the size the drag gives, the one it reported last; Qt
// passes on no second report of an unchanged size, so the widget would keep
// the size it asked for while the window has the other. The size the window
// system last reported wins: taking it runs the resize pass once more.
void WidgetFrame::settle() {
    const QWindow* w = window_.windowHandle();
    if (!w || !window_.isVisible() || isFixedByState())
        return;
    const QSize reported = w->geometry().size();
    if (!reported.isValid() || reported == window_.size()) {
        settleTries_ = 0;
        return;
    }
    ++settleTries_;
    window_.resize(reported);
}

void WidgetFrame::fitUnaskedWidthInto(const QRect& area) {
    // A Wayland compositor frames the window as X11's window managers do,
    // but the frame is not known before the window is shown: the outer width
    // asked for waits for it, and the client area then takes the rest. (Qt's
    // offscreen platform draws no frame and has no screen to reach.)
    if (platformTellsWindowPlace(QGuiApplication::platformName()))
        return;
    const QRect outer = this->outer();
    if (!widthAsked_ && outer.width() > area.width()) {
        ask(QRect(outer.topLeft(), QSize(area.width(), outer.height())), false);
        widthAsked_ = false;  // the screen's width, not one that was stored
    }
}

void WidgetFrame::applyPendingWhenFramed() {
    if (!framed_ || !pending_.any())
        return;
    const QRect outer = this->outer();
    pending_ = {};
    if (window_.frameGeometry() != outer)
        ask(outer, false);
}

// A window manager that framed the window after the wait put its frame around
// the outer size asked for: unless someone has sized the window since, the
// size becomes the outer one again, now that the frame is known.
void WidgetFrame::fitLateFrame() {
    if (!sizedWithoutFrame_ || !window_.isVisible() || frame().isNull())
        return;
    const QRect asked = *sizedWithoutFrame_;
    sizedWithoutFrame_.reset();
    const QSize givenToClient(std::max(1, asked.width()), std::max(1, asked.height()));
    if (window_.size() == givenToClient && !isFixedByState())
        ask(QRect(window_.frameGeometry().topLeft(), asked.size()), false);
}

void WidgetFrame::resized(bool spontaneous) {
    if (asked_ && !isAskedSizeRounded(window_.size(), asked_->client))
        asked_.reset();  // sized otherwise: by the user, or the window manager
    if (spontaneous)
        settleTries_ = 0;  // the window system reports again: a new round
}

void WidgetFrame::afterEvent(QEvent* e) {
    const QEvent::Type type = e->type();
    if (type == QEvent::Show && !framed_)
        frameTimeout_.start();
    if (type == QEvent::Expose || type == QEvent::Resize || type == QEvent::Move)
        fitLateFrame();
    if (!framed_ && window_.isVisible() && !frame().isNull() &&
        (type == QEvent::Expose || type == QEvent::UpdateRequest ||
         type == QEvent::WindowActivate || type == QEvent::Resize || type == QEvent::Move)) {
        framed_ = true;
        applyPendingWhenFramed();
    }
}
