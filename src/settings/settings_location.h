// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace settings {

// A folder this process can create files in. Found out by creating (and at
// once removing) a small temporary file there.
bool isWritableFolder(const QString& folder);

// A folder the system installs programs into, such as /usr/bin.
bool isSystemProgramFolder(const QString& folder);

// The user's configuration folder for this program: $XDG_CONFIG_HOME/norbea
// when XDG_CONFIG_HOME is an absolute path, otherwise ~/.config/norbea.
QString userConfigFolder();

// Where Kestomi.ini lives for this run: beside the executable (the folder's
// path, the platform's separator, the name, joined as they are) when that
// folder is writable and not one the system installs programs into;
// otherwise, as for an installed program whose folder belongs to the system,
// in the user's configuration folder, so that the settings are not lost at
// every shut-down.
QString settingsFilePath(const QString& executableFolder);

// The same, and when a settings file beside the executable was passed over
// for not being a regular file of this user's own (another user's, or a link
// to one), that file and why; the settings are then the user's
// configuration folder's, as for an installed program, and the other file is
// never read or written.
struct SettingsLocation {
    QString path;
    QString passedOver;  // empty, or "<file>: <why>"
};
SettingsLocation settingsLocation(const QString& executableFolder);

}  // namespace settings
