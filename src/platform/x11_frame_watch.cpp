// SPDX-License-Identifier: MIT
#include "platform/x11_frame_watch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/xcb_reply.h"

namespace {

using xcb::internAtom;
using xcb::Reply;

constexpr int kRefusalWaitMs = 500;
constexpr int kMostRefusals = 8;

// Each screen has a scale of its own (QT_SCREEN_SCALE_FACTORS names them,
// QT_SCALE_FACTOR scales all), and Qt maps between the X server's device
// pixels and its own device-independent ones screen by screen: a screen's
// top-left corner is the same in both, and what lies on it is scaled about
// that corner. The strip converts as Qt does, so that what it reads back is
// what it asked for on any arrangement of screens.
QRect nativeGeometry(const QScreen* screen) {
    const QRect logical = screen->geometry();
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize());
}

// The screen a rectangle stands on, as Qt picks a window's: the one that
// holds its centre, else one it overlaps, else the primary screen.
const QScreen* screenHolding(const QRect& r, bool native) {
    const QPoint centre = r.isEmpty() ? r.topLeft() : r.center();
    const QScreen* overlapping = nullptr;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = native ? nativeGeometry(screen) : screen->geometry();
        if (area.contains(centre))
            return screen;
        if (!overlapping && area.intersects(r))
            overlapping = screen;
    }
    return overlapping ? overlapping : QGuiApplication::primaryScreen();
}

// `r` scaled by `factor` about `origin`, each figure rounded as Qt rounds.
QRect scaledAbout(const QRect& r, QPoint origin, qreal factor) {
    return QRect(origin + (QPointF(r.topLeft() - origin) * factor).toPoint(),
                 (QSizeF(r.size()) * factor).toSize());
}

}  // namespace

xcb_connection_t* X11FrameWatch::connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

X11FrameWatch::X11FrameWatch(QWidget& window, std::function<void()> sizeGiven)
    : window_(window),
      sizeGiven_(std::move(sizeGiven)),
      connection_(connection()),
      negotiation_(toNative(window.geometry())) {
    extentsAtom_ = internAtom(connection_, "_NET_FRAME_EXTENTS");
    // A window manager that answered a request with the state before it, and
    // has said nothing since, has refused it (openbox while the user drags
    // the frame).
    giveUp_.setSingleShot(true);
    giveUp_.setInterval(kRefusalWaitMs);
    QObject::connect(&giveUp_, &QTimer::timeout, [this] {
        const QSize before = negotiation_.outer().size();
        resized(negotiation_.giveUp(), before);
    });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11FrameWatch::~X11FrameWatch() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

QRect X11FrameWatch::toLogical(const QRect& native) const {
    const QScreen* screen = screenHolding(native, true);
    if (!screen)
        return native;
    return scaledAbout(native, screen->geometry().topLeft(), 1 / screen->devicePixelRatio());
}
QRect X11FrameWatch::toNative(const QRect& logical) const {
    const QScreen* screen = screenHolding(logical, false);
    if (!screen)
        return logical;
    return scaledAbout(logical, screen->geometry().topLeft(), screen->devicePixelRatio());
}
QMargins X11FrameWatch::frame() const {
    const QMargins m = negotiation_.frame();
    const QScreen* screen = screenHolding(negotiation_.outer(), true);
    const qreal scale = screen ? screen->devicePixelRatio() : 1;
    const auto logical = [scale](int v) { return qRound(v / scale); };
    return QMargins(logical(m.left()), logical(m.top()), logical(m.right()), logical(m.bottom()));
}

void X11FrameWatch::ask(const QRect& outer, bool placeAsked) {
    const QRect now = this->outer();
    OuterParts parts;
    if (placeAsked || outer.x() != now.x())
        parts.left = outer.x();
    if (placeAsked || outer.y() != now.y())
        parts.top = outer.y();
    if (outer.width() != now.width())
        parts.width = outer.width();
    if (outer.height() != now.height())
        parts.height = outer.height();
    askParts(parts);
}

void X11FrameWatch::askParts(const OuterParts& logicalParts) {
    // The whole outer frame asked for is converted on the screen it is to
    // stand on; of it, the parts asked for are asked.
    const QRect now = outer();
    const QRect logical(logicalParts.left.value_or(now.x()), logicalParts.top.value_or(now.y()),
                        logicalParts.width.value_or(now.width()),
                        logicalParts.height.value_or(now.height()));
    const QRect target = toNative(logical);
    const auto part = [](std::optional<int> asked, int value) {
        return asked ? std::optional<int>(value) : std::nullopt;
    };
    const OuterParts parts{part(logicalParts.left, target.x()), part(logicalParts.top, target.y()),
                           part(logicalParts.width, target.width()),
                           part(logicalParts.height, target.height())};
    const std::optional<QRect> client = negotiation_.ask(parts);
    if (client) {
        send(*client);
        return;
    }
    if (mapped_)
        return;
    // Not mapped yet: the widget takes what stands in for the outer frame.
    // Its place is set explicitly whenever one was asked for, also where
    // the widget already has it: only then does the window manager keep it.
    const QRect outer = this->outer();
    if (parts.left || parts.top)
        window_.move(outer.topLeft());
    const QSize size(std::max(1, outer.width()), std::max(1, outer.height()));
    if (parts.width || parts.height)
        window_.resize(size);
    negotiation_.clientBeforeMapping(toNative(window_.geometry()));
}

void X11FrameWatch::fitUnaskedWidthInto(const QRect& area) {
    negotiation_.fitUnaskedWidthInto(toNative(area));
    if (!mapped_ && !negotiation_.frameKnown() && !negotiation_.widthAsked() &&
        window_.width() > area.width()) {
        window_.resize(area.width(), window_.height());
        negotiation_.clientBeforeMapping(toNative(window_.geometry()));
    }
}

// The window's gravity as Qt gave it in WM_NORMAL_HINTS: north-west where
// the place includes the frame, static where it is the client area's.
int X11FrameWatch::gravity() {
    constexpr std::uint32_t kWinGravityFlag = 1u << 9;
    constexpr int kNorthWest = 1;
    const xcb_window_t id = static_cast<xcb_window_t>(window_.internalWinId());
    const Reply<xcb_get_property_reply_t> hints(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                               nullptr));
    if (!hints || hints->format != 32 || xcb_get_property_value_length(hints.get()) < 18 * 4)
        return kNorthWest;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(hints.get()));
    return (v[0] & kWinGravityFlag) ? int(v[17]) : kNorthWest;
}

// At any scale but 1 Qt asks the window manager to size the window in steps
// of one device-independent pixel on the screen, rounded: two device pixels
// at 1.5x (WM_NORMAL_HINTS' resize increment, from a base of -2). The
// window manager then gives only even heights, and a stored height whose
// client area is odd on the screen loses a pixel at the first start. The
// strip sizes itself to the pixel, so the step is taken out of the hints
// (at once, and whenever Qt writes them again).
void X11FrameWatch::dropResizeIncrement() {
    constexpr std::uint32_t kResizeIncrementFlag = 1u << 6;
    constexpr std::uint32_t kHintsLength = 18;
    const xcb_window_t id = static_cast<xcb_window_t>(window_.internalWinId());
    const Reply<xcb_get_property_reply_t> hints(
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, id, XCB_ATOM_WM_NORMAL_HINTS,
                                                XCB_ATOM_WM_SIZE_HINTS, 0, kHintsLength),
                               nullptr));
    if (!hints || hints->format != 32 ||
        xcb_get_property_value_length(hints.get()) < int(kHintsLength * 4))
        return;
    std::uint32_t values[kHintsLength];
    std::memcpy(values, xcb_get_property_value(hints.get()), sizeof values);
    if (!(values[0] & kResizeIncrementFlag))
        return;
    values[0] &= ~kResizeIncrementFlag;
    values[9] = values[10] = 1;  // width and height increments
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kHintsLength, values);
    xcb_flush(connection_);
}

void X11FrameWatch::send(const QRect& client) {
    const QPoint place = requestedPlace(client, negotiation_.frame(), gravity());
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(place.x()), static_cast<std::uint32_t>(place.y()),
        static_cast<std::uint32_t>(client.width()), static_cast<std::uint32_t>(client.height())};
    const xcb_void_cookie_t cookie =
        xcb_configure_window(connection_, static_cast<xcb_window_t>(window_.winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
    xcb_flush(connection_);
    requestSequence_ = static_cast<std::uint16_t>(cookie.sequence);
    requestOpen_ = true;
    giveUp_.start();
}

bool X11FrameWatch::isReparented() {
    const xcb_window_t id = static_cast<xcb_window_t>(window_.internalWinId());
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, id), nullptr));
    return tree && tree->parent != tree->root;
}

// What the server has now: the client area's size and its place on the root.
std::optional<QRect> X11FrameWatch::clientOnRoot() {
    const xcb_window_t id = static_cast<xcb_window_t>(window_.internalWinId());
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr));
    if (!geometry)
        return std::nullopt;
    const Reply<xcb_translate_coordinates_reply_t> place(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, id, geometry->root, 0, 0), nullptr));
    if (!place)
        return std::nullopt;
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

// The frame of a window manager that sets no _NET_FRAME_EXTENTS (or has not
// yet): the window it reparented the strip into, the one just below the
// root, around the client area. None while that window does not hold the
// client area yet: a frame read then would have negative sides, and a
// client area asked for inside it would grow by the whole window's size.
std::optional<QMargins> X11FrameWatch::frameFromTree() {
    xcb_window_t top = static_cast<xcb_window_t>(window_.internalWinId());
    for (int depth = 0; depth < 16; ++depth) {
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, top), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        top = tree->parent;
    }
    const Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, top), nullptr));
    const std::optional<QRect> client = clientOnRoot();
    if (!g || !client)
        return std::nullopt;
    const QRect outer(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    return frameAround(outer, *client);
}

void X11FrameWatch::reportClient(bool answers) {
    const std::optional<QRect> found = clientOnRoot();
    if (!found)
        return;
    const QRect client = *found;
    const QSize before = negotiation_.outer().size();
    const FrameNegotiation::Report report = negotiation_.reported(client, answers);
    resized(report, before);
}

// The resize pass looks at a size the window system gave: one the user
// dragged, or one the window manager answered a request with. A window
// manager that answers every request with its own size is asked no more
// after a few rounds, until the user sizes the window.
void X11FrameWatch::resized(FrameNegotiation::Report report, const QSize& before) {
    using Report = FrameNegotiation::Report;
    if (report == Report::Granted || report == Report::Unasked)
        refusals_ = 0;
    if (report == Report::Refused)
        ++refusals_;
    if ((report == Report::Unasked || report == Report::Refused) &&
        negotiation_.outer().size() != before && refusals_ <= kMostRefusals && sizeGiven_)
        sizeGiven_();
}

// The window manager's frame, once the window is mapped: its extents, or
// none when nothing reparented the window (no window manager).
void X11FrameWatch::learnFrame() {
    if (!mapped_)
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(window_.internalWinId());
    const Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, id, extentsAtom_, XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    std::optional<QMargins> frame;
    if (extents && extents->format == 32 && xcb_get_property_value_length(extents.get()) == 16) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.get()));
        frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left right top bottom
    } else if (reparented_) {
        frame = frameFromTree();  // a window manager that does not say it
        // A frame window that is mostly shadow tells nothing of the frame
        // the user sees: the client area counts as the whole window, and its
        // place as not known.
        if (frame && holdsInvisibleMargin(*frame)) {
            frame = QMargins();
            placeKnown_ = false;
        }
    } else {
        // No window manager frames the window. One that framed it and went
        // away (it ended, or the X server is ending and closed it first)
        // leaves the outer frame the user saw: that one is kept.
        if (negotiation_.frameKnown() && !negotiation_.frame().isNull())
            return;
        frame = QMargins();
    }
    if (!frame || (negotiation_.frameKnown() && negotiation_.frame() == *frame))
        return;
    if (const std::optional<QRect> client = negotiation_.frameLearnt(*frame))
        send(*client);
}

void X11FrameWatch::mapped() {
    mapped_ = true;
    dropResizeIncrement();
    reparented_ = isReparented();
    reportClient(false);
    learnFrame();
}

bool X11FrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || !window_.internalWinId())
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const xcb_window_t id = static_cast<xcb_window_t>(window_.internalWinId());
    // Made by the server after the last request reached it.
    const bool afterRequest =
        requestOpen_ && static_cast<std::int16_t>(event->sequence - requestSequence_) >= 0;
    switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id)
                mapped();
            break;
        case XCB_UNMAP_NOTIFY:
            if (reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == id)
                mapped_ = false;
            break;
        case XCB_REPARENT_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (e->window == id) {
                reparented_ = isReparented();
                if (mapped_) {
                    reportClient(false);
                    learnFrame();
                }
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY:
            if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == id &&
                mapped_) {
                reportClient(afterRequest);
                // A window manager that does not say its frame lays the frame
                // window out after it took the window in: the client area
                // moving inside it is the sign to read it again.
                if (reparented_ && negotiation_.frame().isNull())
                    learnFrame();
            }
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (e->window == id && e->atom == XCB_ATOM_WM_NORMAL_HINTS)
                dropResizeIncrement();
            if (e->window == id && e->atom == extentsAtom_ && mapped_) {
                reportClient(false);
                learnFrame();
            }
            break;
        }
        default:
            break;
    }
    return false;
}
