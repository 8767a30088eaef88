// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "core/int16.h"
#include "core/toolkit.h"

namespace settings {

// The window's Top and Left as the settings file gave them at start-up, in
// twips; 0 for a value the file did not give (or no file), the top-left
// corner of the screen.
struct PlaceAtStart {
    double top = 0;
    double left = 0;
};

// Writes the six lines at shut-down into the file at `path`: the memo file,
// the on-top switch, then the window's Top, Left, Height and Width, each read
// from the window just before its line. A window that cannot know its place
// (on Wayland) has its Top and Left written from `placeAtStart` instead, so
// that the place kept in the file outlives a run that could neither see nor
// set it. A window lower than 720 twips is minimized: then nothing is written
// and a file of an earlier run stays as it was. The file is replaced whole or
// not at all; a failure throws RuntimeError.
// The termination signals wait while the file is written (core/
// termination_signals_held.h), so no signal leaves it half done.
void writeSettings(const QString& path, const QString& memoPath, Int16 onTopSwitch,
                   const WindowFrame& window, const PlaceAtStart& placeAtStart = {});

}  // namespace settings
