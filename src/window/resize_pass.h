// SPDX-License-Identifier: MIT
#pragma once

#include "core/toolkit.h"

namespace window {

// The resize pass: keeps the window's height within 720..5000 twips and
// spreads the ten columns over its width. A refused operation ends the pass
// silently. Where the frame takes more than 390 twips of the height (a title
// bar drawn by the window itself, as on Wayland, or a window manager's
// taller than the one 720 twips were made for), the lower bound is the frame
// and the button row's 330 twips, so that the buttons are never cut.
double lowestWindowHeight(const WindowFrame& window);
void runResizePass(WindowFrame& window, TextColumns& columns);

}  // namespace window
