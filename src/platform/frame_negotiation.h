// SPDX-License-Identifier: MIT
#pragma once

#include <QMargins>
#include <QRect>
#include <optional>

// The parts of the window's outer frame someone asked for; what is not
// asked for keeps what the window system gives.
struct OuterParts {
    std::optional<int> left, top, width, height;
    bool any() const { return left || top || width || height; }
};

// The place to ask of an X window manager for the client area `client`,
// given the frame around it and the window's gravity (ICCCM): the client's
// own place for static gravity (10), otherwise the place whose reference
// point (a corner, an edge's middle or the centre) the frame's comes to.
QPoint requestedPlace(const QRect& client, const QMargins& frame, int gravity);

// The frame a window manager's own window (`outer`, its border included)
// makes around the client area `client`, both on the root; none while that
// window does not hold the client area. A window manager that has just
// reparented the client can still have its frame window at its first size
// (openbox: 1 x 1 pixel at 0, 0) until it lays the frame out.
std::optional<QMargins> frameAround(const QRect& outer, const QRect& client);

// Whether a frame read from the window manager's frame window holds an
// invisible margin rather than a border: weston's frame window for an X
// window (XWayland) has a 32-pixel shadow on every side, and no
// _NET_FRAME_EXTENTS says which part is seen. A border drawn below and at
// the sides is a few pixels; every one of those three sides this wide
// (device pixels) is no border.
inline constexpr int kWidestBorder = 24;
bool holdsInvisibleMargin(const QMargins& frame);

// How the strip's outer frame (title bar and border included) is agreed with
// the window system, from its answers alone: the client area it reports and
// the frame it puts around it. What is asked for before the frame is known
// stands in for the frame's values and is asked for, as a client area, once
// it is known; what is asked for afterwards is asked at once. Until the
// window system answers a request, the request stands in for the answer, so
// whoever reads the frame in the meantime reads what was asked for.
//
// No clock takes part: a loaded machine, a window manager that frames the
// window late, or answers that arrive in another order end in the same
// state. Nothing here talks to a display; x11_frame_watch.h feeds it.
class FrameNegotiation {
public:
    explicit FrameNegotiation(const QRect& client) : client_(client) {}

    // The outer frame as the strip reads it.
    QRect outer() const;
    // The frame's widths, none while unknown or without a window manager.
    QMargins frame() const { return frame_.value_or(QMargins()); }
    bool frameKnown() const { return frame_.has_value(); }
    // A request not yet answered.
    bool waiting() const { return pending_.any(); }
    bool widthAsked() const { return widthAsked_; }

    // Someone asks for parts of the outer frame. Gives the client area to
    // ask of the window system now, or nothing (the frame is not known yet,
    // or the window already stands there).
    std::optional<QRect> ask(const OuterParts& parts);
    // Before the window is mapped, the client area is the toolkit's own.
    void clientBeforeMapping(const QRect& client) { client_ = client; }
    // A width nobody asked for (the layout's) is cut, when the frame becomes
    // known, to the width of `area` (the screen's available part), and the
    // window moved into it where it would stand out: the whole window, its
    // frame's buttons included, is on the screen then.
    void fitUnaskedWidthInto(const QRect& area) { widthArea_ = area; }
    // The frame became known: the window manager's extents, or none at all
    // when the window was mapped without one. Gives what to ask for then.
    std::optional<QRect> frameLearnt(const QMargins& frame);

    enum class Report {
        Unasked,  // nothing was asked: someone else (the user) moved or sized it
        Waiting,  // an earlier state, the request is still to be answered
        Granted,  // the window stands as asked
        Refused,  // the window manager answered with something else
    };
    // The window system reports the client area. `answers` says the report
    // comes after the last request reached it, so the window manager has
    // had it: a report that differs then is its answer.
    Report reported(const QRect& client, bool answers);
    // A window manager that answered with the state it had before the
    // request and nothing since has refused it (as openbox does while the
    // user drags the frame): the request is given up, the report stands.
    Report giveUp();

private:
    std::optional<QRect> request();

    QRect client_;
    std::optional<QMargins> frame_;
    OuterParts pending_;
    std::optional<QRect> asked_;
    QRect clientAtRequest_;
    bool answeredOnce_ = false;
    // The client area given while no window manager framed the window: a
    // window manager that comes later takes its frame out of it again.
    std::optional<QRect> givenUnframed_;
    bool widthAsked_ = false;
    std::optional<QRect> widthArea_;
};
