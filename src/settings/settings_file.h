#pragma once

#include "app/state.h"
#include "app/toolkit.h"
#include "settings/settings_location.h"

namespace settings {

// The settings step of start-up: applies the file's pairs in order. A width
// or height without a number, or a width too narrow for the button row, gives
// way to the size the window had before the reading. Throws RuntimeError
// where the reading stops; what was applied before stays.
void ReadSettings(FormState& S, Toolkit& tk);

// A negative Top or Left puts the window at the top-left corner.
void PlacementCheck(Toolkit& tk);

// Writes the six lines at shut-down, unless the window is minimized. The
// file is replaced whole or not at all; a failure throws RuntimeError.
void SaveSettings(FormState& S, Toolkit& tk);

}  // namespace settings
