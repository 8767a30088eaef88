// SPDX-License-Identifier: MIT
#include "platform/frame_negotiation.h"

#include <algorithm>

QPoint requestedPlace(const QRect& client, const QMargins& frame, int gravity) {
    constexpr int kStatic = 10;
    if (gravity == kStatic)
        return client.topLeft();
    // 1 to 9: north-west, north, north-east, west, centre, east, south-west,
    // south, south-east; 0 (forget) and anything else count as north-west.
    if (gravity < 1 || gravity > 9)
        gravity = 1;
    const int column = (gravity - 1) % 3;  // west, middle, east
    const int row = (gravity - 1) / 3;     // north, middle, south
    const int x = column == 0   ? client.x() - frame.left()
                  : column == 1 ? client.x() - (frame.left() - frame.right()) / 2
                                : client.x() + frame.right();
    const int y = row == 0   ? client.y() - frame.top()
                  : row == 1 ? client.y() - (frame.top() - frame.bottom()) / 2
                             : client.y() + frame.bottom();
    return QPoint(x, y);
}

std::optional<QMargins> frameAround(const QRect& outer, const QRect& client) {
    if (!outer.contains(client))
        return std::nullopt;
    return QMargins(client.left() - outer.left(), client.top() - outer.top(),
                    outer.right() - client.right(), outer.bottom() - client.bottom());
}

bool holdsInvisibleMargin(const QMargins& frame) {
    return frame.left() >= kWidestBorder && frame.right() >= kWidestBorder &&
           frame.bottom() >= kWidestBorder;
}

QRect FrameNegotiation::outer() const {
    const QRect reported = client_.marginsAdded(frame());
    return QRect(pending_.left.value_or(reported.x()), pending_.top.value_or(reported.y()),
                 pending_.width.value_or(reported.width()),
                 pending_.height.value_or(reported.height()));
}

std::optional<QRect> FrameNegotiation::ask(const OuterParts& parts) {
    if (parts.left)
        pending_.left = parts.left;
    if (parts.top)
        pending_.top = parts.top;
    if (parts.width) {
        pending_.width = parts.width;
        widthAsked_ = true;
    }
    if (parts.height)
        pending_.height = parts.height;
    if (!frameKnown())
        return std::nullopt;
    return request();
}

// Qt never maps a top-level window whose client area is empty, and unmaps one
// that becomes empty: at least one pixel each way keeps it on the screen.
std::optional<QRect> FrameNegotiation::request() {
    if (!pending_.any())
        return std::nullopt;
    const QRect wanted = outer();
    const QMargins m = frame();
    const QRect client(wanted.x() + m.left(), wanted.y() + m.top(),
                       std::max(1, wanted.width() - m.left() - m.right()),
                       std::max(1, wanted.height() - m.top() - m.bottom()));
    if (m.isNull())
        givenUnframed_ = client;
    else
        givenUnframed_.reset();
    if (client == client_ && !asked_) {
        pending_ = {};
        return std::nullopt;
    }
    if (!asked_)
        clientAtRequest_ = client_;
    asked_ = client;
    answeredOnce_ = false;
    return client;
}

std::optional<QRect> FrameNegotiation::frameLearnt(const QMargins& frame) {
    const bool lateWindowManager = frameKnown() && this->frame().isNull() && !frame.isNull() &&
                                   givenUnframed_ && client_.size() == givenUnframed_->size() &&
                                   !asked_;
    if (lateWindowManager) {
        // Its frame went around the outer frame given to the client area:
        // the outer frame is asked for once more, now that the frame is known.
        const QRect outer = *givenUnframed_;
        pending_ = {outer.x(), outer.y(), outer.width(), outer.height()};
    }
    if (!frame.isNull())
        givenUnframed_.reset();
    const bool first = !frameKnown();
    frame_ = frame;
    if (first && !widthAsked_ && widthArea_ && outer().width() > widthArea_->width()) {
        const QRect area = *widthArea_;
        pending_.width = area.width();
        const int left = outer().x();
        if (left < area.left() || left + area.width() > area.right() + 1)
            pending_.left = area.left();
    }
    return request();
}

FrameNegotiation::Report FrameNegotiation::reported(const QRect& client, bool answers) {
    client_ = client;
    if (!asked_)
        return Report::Unasked;
    if (client == *asked_) {
        asked_.reset();
        pending_ = {};
        return Report::Granted;
    }
    // A report made after the request that shows neither what was asked nor
    // what stood before is the window manager's own answer (a size it
    // bounds, a place it keeps); one that shows the state before may be an
    // earlier event still on its way.
    if (!answers)
        return Report::Waiting;
    answeredOnce_ = true;
    if (client == clientAtRequest_)
        return Report::Waiting;
    asked_.reset();
    pending_ = {};
    givenUnframed_.reset();
    return Report::Refused;
}

FrameNegotiation::Report FrameNegotiation::giveUp() {
    if (!asked_ || !answeredOnce_ || client_ != clientAtRequest_)
        return Report::Waiting;
    asked_.reset();
    pending_ = {};
    givenUnframed_.reset();
    return Report::Refused;
}
