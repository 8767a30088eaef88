/*
 * Flips the sign of FrontSW and derives both the button picture and the window's stacking level
 * from the new value.
 */
#include "strip/on_top_toggle.h"

#include <cstdint>

#include "core/twips.h"

namespace strip {

void cmdFront_Click(FormState& S, Toolkit& tk) {
    // Negation keeps 0 at 0, which takes the else branch below; PreNegateFrontSW first makes it 1,
    // so this gives -1.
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
    // No flag here keeps the old frame, so the current one is passed back, converted to pixels.
    tk.setWindowPos(handle, insertAfter, twipsToPixels(left), twipsToPixels(top),
                    twipsToPixels(width), twipsToPixels(height), kSwpNoActivate | kSwpShowWindow);
}

void PreNegateFrontSW(FormState& S) {
    if (S.FrontSW == 1 || S.FrontSW == -1)
        S.FrontSW = -S.FrontSW;
    else
        S.FrontSW = 1;
}

}  // namespace strip
