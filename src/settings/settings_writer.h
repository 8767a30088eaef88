// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "core/int16.h"

namespace settings {

// The six values the settings file keeps, in the order of its lines.
struct SettingsToWrite {
    QString memoPath;                                 // "ファイル": the memo file to reload
    Int16 onTopSwitch;                                // "前": 1 on top, -1 normal
    double top = 0, left = 0, height = 0, width = 0;  // the window's place and size, in twips
};

// Writes the six lines of `values` into the file at `path`, creating its
// folder when it is missing. The file is replaced whole or not at all; a
// failure (a value that is not finite, a file that cannot be written) throws
// RuntimeError and leaves a file of an earlier run as it was.
// The termination signals wait while the file is written (core/
// termination_signals_held.h), so no signal leaves it half done.
void writeSettings(const QString& path, const SettingsToWrite& values);

}  // namespace settings
