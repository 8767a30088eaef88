// SPDX-License-Identifier: MIT
#pragma once

#include "core/toolkit.h"

namespace window {

// The resize pass: keeps the window's height within 720..5000 twips and
// spreads the ten columns over its width. A refused operation ends the pass
// silently.
void runResizePass(WindowFrame& window, TextColumns& columns);

}  // namespace window
