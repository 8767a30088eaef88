// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/frame_negotiation.h"
#include "platform/strip_frame.h"

class QWidget;
struct xcb_connection_t;

// The strip's outer frame on X11, agreed from the X server's and the window
// manager's own answers (FrameNegotiation): the client area as the server has
// it after each ConfigureNotify, MapNotify and ReparentNotify of the strip's
// window, and the frame the window manager puts around it
// (_NET_FRAME_EXTENTS). A window mapped without being reparented has no
// window manager: its frame is none until one comes.
//
// Before the window is mapped what is asked for goes to the widget, a place
// through QWidget::move, so that Qt marks it as the program's own
// (USPosition) and the window manager keeps it whoever else stands there.
// Once the frame is known, requests go to the X server as a ConfigureWindow
// of the client area, which the window manager answers.
class X11FrameWatch final : public StripFrame, public QAbstractNativeEventFilter {
public:
    // `sizeGiven` runs (from the event loop's next round) when the window
    // system gave the window a size nobody asked for, or answered a request
    // with another: the strip's resize pass looks at the size it has then.
    X11FrameWatch(QWidget& window, std::function<void()> sizeGiven);
    ~X11FrameWatch() override;
    X11FrameWatch(const X11FrameWatch&) = delete;
    X11FrameWatch& operator=(const X11FrameWatch&) = delete;

    // The X server of this program, or null where Qt does not run on X11.
    static xcb_connection_t* connection();

    // Plain data, also when the display is gone.
    QRect outer() const override { return toLogical(negotiation_.outer()); }
    QMargins frame() const override;
    // What changes of the outer frame, and the place when it was asked for.
    void ask(const QRect& outer, bool placeAsked) override;
    // False once the window manager's frame window was found to hold an
    // invisible margin (weston's XWayland): where the frame cannot be
    // known, neither can the place.
    bool placeIsKnown() const override { return placeKnown_; }
    // FrameNegotiation::fitUnaskedWidthInto; the widget not yet mapped is
    // given no wider a client area, so the window manager places it within.
    void fitUnaskedWidthInto(const QRect& area) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void askParts(const OuterParts& logicalParts);
    // The X server counts device pixels, Qt device-independent ones: the
    // scale of the screen a rectangle stands on (QT_SCALE_FACTOR, a 2x
    // screen, QT_SCREEN_SCALE_FACTORS) stands between them, about that
    // screen's top-left corner.
    QRect toLogical(const QRect& native) const;
    QRect toNative(const QRect& logical) const;
    void mapped();
    void learnFrame();
    void reportClient(bool answers);
    void send(const QRect& client);
    bool isReparented();
    std::optional<QRect> clientOnRoot();
    std::optional<QMargins> frameFromTree();
    int gravity();
    void dropResizeIncrement();
    void resized(FrameNegotiation::Report report, const QSize& before);

    QWidget& window_;
    std::function<void()> sizeGiven_;
    xcb_connection_t* connection_;
    std::uint32_t extentsAtom_ = 0;
    FrameNegotiation negotiation_;
    bool mapped_ = false;
    bool reparented_ = false;
    bool placeKnown_ = true;
    // The sequence number of the last request sent, until an event that
    // the X server made after it arrives.
    std::uint16_t requestSequence_ = 0;
    bool requestOpen_ = false;
    QTimer giveUp_;
    int refusals_ = 0;
};
