// SPDX-License-Identifier: MIT
#include "window/on_top_toggle.h"

#include "core/twips.h"

namespace window {

// Negates the switch in the caller's variable, then sets picture and stacking from the new value;
// the start-up helper negates a stored switch beforehand, so that this toggle restores it.
void toggleOnTop(Int16& onTopSwitch, Toolkit& tk) {
    onTopSwitch = -onTopSwitch;
    const bool onTop = onTopSwitch == 1;
    tk.showOnTopPicture(onTop);
    const double left = tk.windowLeft();
    const double top = tk.windowTop();
    const double width = tk.windowWidth();
    const double height = tk.windowHeight();
    tk.setStaysOnTop(onTop, QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                                  twipsToPixels(height)));
}

Int16 switchBeforeStartupToggle(Int16 stored) {
    if (stored == 1 || stored == -1)
        return -stored;
    // Negating a 0 would leave it 0 for good; from 1 the toggle reaches -1.
    return 1;
}

}  // namespace window
