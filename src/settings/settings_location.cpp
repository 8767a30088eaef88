// SPDX-License-Identifier: MIT
#include "settings/settings_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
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

QString userConfigFolder() {
    const QString app = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt takes XDG_CONFIG_HOME as it stands, a relative one relative to
    // wherever the program was started; the XDG base directory rules say to
    // ignore it then, which leaves ~/.config.
    if (!QDir::isRelativePath(base) || !app.startsWith(base))
        return app;
    return QDir::homePath() + QStringLiteral("/.config") + app.mid(base.size());
}

namespace {

// Why the file at `path` is not this user's own settings file to obey, when
// it is not: the link itself and what it leads to must both be the user's.
QString whyNotOwn(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return {};  // none yet: the close makes one
    if (st.st_uid != ::geteuid())
        return S_ISLNK(st.st_mode) ? QStringLiteral("a link of another user's")
                                   : QStringLiteral("another user's file");
    if (S_ISLNK(st.st_mode) && ::stat(name.constData(), &st) != 0)
        return {};  // a link of the user's to no file yet
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("a link to another user's file");
    return {};
}

}  // namespace

SettingsLocation settingsLocation(const QString& executableFolder) {
    if (!isSystemProgramFolder(executableFolder) && isWritableFolder(executableFolder)) {
        const QString beside = executableFolder + QDir::separator() + QStringLiteral("Kestomi.ini");
        const QString why = whyNotOwn(beside);
        if (why.isEmpty())
            return {beside, {}};
        return {userConfigFolder() + QStringLiteral("/Kestomi.ini"),
                beside + QStringLiteral(": ") + why};
    }
    return {userConfigFolder() + QStringLiteral("/Kestomi.ini"), {}};
}

QString settingsFilePath(const QString& executableFolder) {
    return settingsLocation(executableFolder).path;
}

}  // namespace settings
