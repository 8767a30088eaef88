/*
 * Switches the window between topmost and normal. A click negates the switch, changes the button's
 * picture and reapplies the window's place, converted from twips to pixels, with the new stacking
 * order. PreNegateFrontSW prepares a switch value so that a click after it lands on the state the
 * value names.
 */
#include "settings/front_toggle.h"

#include <cmath>
#include <cstdint>

namespace settings {

namespace {

constexpr double kTwipsPerPixel = 15;

// The nearest 32-bit integer, a half going to the even one.
int toPixels(double twips) {
    const double pixels = std::nearbyint(twips / kTwipsPerPixel);
    // Written as a negation so that NaN is refused too; casting it to int would be undefined.
    if (!(pixels >= INT32_MIN && pixels <= INT32_MAX))
        throw RuntimeError(ErrorKind::Overflow, QStringLiteral("pixel value out of range"));
    return static_cast<int>(pixels);
}

}  // namespace

void cmdFront_Click(FormState& S, Toolkit& tk) {
    S.FrontSW = -S.FrontSW;
    int insertAfter;
    if (S.FrontSW == 1) {
        tk.setButtonPicture(Button::cmdFront, {Holder::picMae});
        insertAfter = kHwndTopmost;
    } else {
        tk.setButtonPicture(Button::cmdFront, {Holder::picUshiro});
        insertAfter = kHwndNoTopmost;
    }
    const uintptr_t handle = tk.windowHandle();
    const double left = tk.windowLeft();
    const double top = tk.windowTop();
    const double width = tk.windowWidth();
    const double height = tk.windowHeight();
    tk.setWindowPos(handle, insertAfter, toPixels(left), toPixels(top), toPixels(width),
                    toPixels(height), kSwpNoActivate | kSwpShowWindow);
}

void PreNegateFrontSW(FormState& S) {
    // A 1 becomes -1 and the next click restores 1; a 0 becomes 1, which that click turns into -1,
    // normal.
    if (S.FrontSW == 1 || S.FrontSW == -1)
        S.FrontSW = -S.FrontSW;
    else
        S.FrontSW = 1;
}

}  // namespace settings
