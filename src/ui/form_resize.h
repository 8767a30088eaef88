#pragma once

#include "app/toolkit.h"

namespace ui {

inline constexpr double kMinHeight = 720;   // twips; a lower window is minimized
inline constexpr double kMaxHeight = 5000;  // twips

// Keeps the window's height within 720..5000 twips and spreads the ten
// columns over its width. A refused operation ends the pass silently.
void Form_Resize(Toolkit& tk);

}  // namespace ui
