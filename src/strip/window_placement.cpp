/*
 * Resets the window's position when either coordinate is negative: Top -5 with Left 300 gives 0
 * and 0.
 */
#include "strip/window_placement.h"

namespace strip {

void moveToCornerIfNegative(WindowFrame& window) {
    const double top = window.windowTop();
    const double left = window.windowLeft();
    if (top < 0 || left < 0) {
        window.setWindowTop(0);
        window.setWindowLeft(0);
    }
}

}  // namespace strip
