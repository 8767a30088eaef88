#include "settings/settings_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace settings {

bool isWritableFolder(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

QString settingsFilePath(const Toolkit& tk) {
    const QString folder = tk.applicationFolder();
    if (isWritableFolder(folder))
        return folder + QDir::separator() + QStringLiteral("Kestomi.ini");
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Kestomi.ini");
}

}  // namespace settings
