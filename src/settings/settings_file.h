#pragma once

#include <QString>

#include "app/state.h"
#include "app/toolkit.h"

namespace settings {

// Where Kestomi.ini lives for this run.
QString settingsFilePath(const Toolkit& tk);

// The settings step of start-up: applies the file's pairs in order. Throws
// RuntimeError where the reading stops; what was applied before stays.
void ReadSettings(FormState& S, Toolkit& tk);

// A negative Top or Left puts the window at the top-left corner.
void PlacementCheck(Toolkit& tk);

// Writes the six lines at shut-down, unless the window is minimized.
void SaveSettings(FormState& S, Toolkit& tk);

}  // namespace settings
