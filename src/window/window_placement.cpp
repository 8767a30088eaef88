// SPDX-License-Identifier: MIT
#include "window/window_placement.h"

#include <algorithm>
#include <cstdint>

#include "core/twips.h"

namespace window {

void moveToCornerIfNegative(WindowFrame& window) {
    const double top = window.windowTop();
    const double left = window.windowLeft();
    if (top < 0 || left < 0) {
        window.setWindowTop(0);
        window.setWindowLeft(0);
    }
}

namespace {

// The window manager's decoration is not known before the window is first
// framed, so the title bar is taken as the frame's top rows, as high as the
// usual themes draw it.
constexpr int kTitleBarPixels = 20;

// How far apart two rectangles stand, squared; 0 when they overlap.
std::int64_t gapSquared(const QRect& a, const QRect& b) {
    const std::int64_t dx = std::max(
        {std::int64_t{0}, std::int64_t{b.left()} - a.right(), std::int64_t{a.left()} - b.right()});
    const std::int64_t dy = std::max(
        {std::int64_t{0}, std::int64_t{b.top()} - a.bottom(), std::int64_t{a.top()} - b.bottom()});
    return dx * dx + dy * dy;
}

// The start nearest to `start` at which `length` lies within the extent from
// `low`; `low` itself when the length does not fit.
int shiftedWithin(int start, int length, int low, int extent) {
    if (length >= extent)
        return low;
    return std::clamp(start, low, low + extent - length);
}

}  // namespace

void bringOntoScreenIfTitleBarIsOff(WindowFrame& window) {
    QList<QRect> screens = window.screenAreas();
    screens.removeIf([](const QRect& s) { return s.isEmpty(); });
    if (screens.isEmpty())
        return;
    const QRect frame(twipsToPixels(window.windowLeft()), twipsToPixels(window.windowTop()),
                      std::max(1, twipsToPixels(window.windowWidth())),
                      std::max(1, twipsToPixels(window.windowHeight())));
    const QRect titleBar(frame.topLeft(),
                         QSize(frame.width(), std::min(frame.height(), kTitleBarPixels)));
    if (std::any_of(screens.begin(), screens.end(),
                    [&](const QRect& s) { return s.intersects(titleBar); }))
        return;

    // The first of the nearest, so the primary screen where two are as near.
    const QRect nearest =
        *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
            return gapSquared(a, frame) < gapSquared(b, frame);
        });
    const int left = shiftedWithin(frame.left(), frame.width(), nearest.left(), nearest.width());
    const int top = shiftedWithin(frame.top(), frame.height(), nearest.top(), nearest.height());
    if (top != frame.top())
        window.setWindowTop(pixelsToTwips(top));
    if (left != frame.left())
        window.setWindowLeft(pixelsToTwips(left));
}

}  // namespace window
