#include "settings/settings_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace settings {

bool isWritableFolder(const QString& folder) {
    if (folder.isEmpty())
        return false;
    if (!QFileInfo(folder).isDir())
        return false;
    // Trying is the one answer that holds: permission bits, access lists,
    // read-only mounts and the privileges of the user all take part.
    QTemporaryFile probe(folder + QStringLiteral("/.Kestomi-XXXXXX"));
    return probe.open();
}

QString settingsFilePath(const Toolkit& tk) {
    const QString folder = tk.applicationFolder();
    if (isWritableFolder(folder))
        return folder + QDir::separator() + QStringLiteral("Kestomi.ini");
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Kestomi.ini");
}

}  // namespace settings
