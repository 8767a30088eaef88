// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace memofile {

// The folder both file dialogs open in: the one that holds `memoFile` (the
// memo file last loaded or saved, or the one the settings name) when that
// folder exists, so the user finds the file among its neighbours; else, with
// no memo file or a folder gone (a removed drive, a renamed folder), the
// user's home folder. A relative name counts from the current folder, as
// when the file itself is opened.
QString dialogStartFolder(const QString& memoFile);

}  // namespace memofile
