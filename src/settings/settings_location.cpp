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

bool isSystemProgramFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    // The folders a package manager installs programs into. Root can write
    // there, but a settings file of one user does not belong there.
    static const QStringList systemFolders = {QStringLiteral("/usr/bin"),
                                              QStringLiteral("/usr/local/bin"),
                                              QStringLiteral("/bin"),
                                              QStringLiteral("/usr/games"),
                                              QStringLiteral("/usr/local/games"),
                                              QStringLiteral("/usr/sbin"),
                                              QStringLiteral("/sbin")};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    for (const QString& f : systemFolders)
        if (canonical == QFileInfo(f).canonicalFilePath() && !canonical.isEmpty())
            return true;
    return false;
#endif
}

QString settingsFilePath(const QString& executableFolder) {
    if (!isSystemProgramFolder(executableFolder) && isWritableFolder(executableFolder))
        return executableFolder + QDir::separator() + QStringLiteral("Kestomi.ini");
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/Kestomi.ini");
}

}  // namespace settings
