// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

#include "memofile/unsaved_work_format.h"

// The file beside the settings file that keeps the work not yet saved to
// the memo file, so that no end of the strip loses it.
namespace memofile {

// The settings file's name with ".recovery" added, in its folder.
QString recoveryFilePath(const QString& settingsFile);

// Written as a save writes the memo file: a temporary file renamed over the
// old one, which keeps its owner and permissions; links followed as a save
// follows them. Throws RuntimeError; the old file is then as it was.
void writeRecoveryFile(const QString& path, const UnsavedWork& work);

// The work kept at `path`, when a regular file of the user the program runs
// as stands there (not a link), of at most the memo file's bound, in the
// form of unsaved_work_format.h with `slotCount` slots; nothing otherwise.
// Neither a FIFO nor a device is opened to wait on or read.
std::optional<UnsavedWork> readRecoveryFile(const QString& path, int slotCount);

// Removes the file at `path` when it is a regular file of the user the
// program runs as; anything else is left where it stands.
void removeRecoveryFile(const QString& path);

}  // namespace memofile
