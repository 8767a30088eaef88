// SPDX-License-Identifier: MIT
#pragma once

#include "core/toolkit.h"

namespace window {

// A window with a negative Top or Left goes to the top-left corner of the
// screen: both are set to 0. One beyond the right or bottom edge stays.
void moveToCornerIfNegative(WindowFrame& window);

// A window whose title bar lies outside every screen's area (a monitor since
// unplugged, a changed scale, a hand-edited place) moves onto the screen
// nearest to it, its size kept: as far as brings it wholly onto that screen,
// or to the screen's left or top edge where it is wider or higher than the
// screen, so that its title bar and the buttons at its left are on the
// screen. A window whose title bar is on a screen, if only in part, stays
// where it is to the pixel; so does one when no screen is known.
void bringOntoScreenIfTitleBarIsOff(WindowFrame& window);

}  // namespace window
