// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/toolkit.h"

// The name filters a desktop's own file dialog (GTK, KDE, the desktop
// portal) is given. Such a dialog lists what the patterns in brackets at the
// end of each label match, so an entry whose label names other patterns than
// its own gets its own in their place: "すべてのファイル (*.*)" becomes
// "すべてのファイル (*)", since "*.*" would hide names without a dot. A label
// with no patterns in brackets gets the entry's patterns added. The name
// before the brackets is what such a dialog shows.
QString platformNameFilter(const FileFilter& filter);
QStringList platformNameFilters(const QList<FileFilter>& filters);
