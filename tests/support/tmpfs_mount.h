// SPDX-License-Identifier: MIT
#pragma once

#include <sys/mount.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

// A small tmpfs mounted on an existing folder for as long as this lives, for
// tests that need a file system that fills up or refuses every write. Only a
// process with CAP_SYS_ADMIN (root, outside a locked-down container) may
// mount: reason() says why it did not, for the test's skip message.
class TmpfsMount {
public:
    // `options` as for mount -o, e.g. "size=64k".
    TmpfsMount(const QString& folder, const char* options) : folder_(QFile::encodeName(folder)) {
        mounted_ =
            ::mount("tmpfs", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options) == 0;
        if (!mounted_)
            reason_ = QStringLiteral("mounting a tmpfs on %1 needs root with CAP_SYS_ADMIN: %2")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~TmpfsMount() {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    QString reason() const { return reason_; }

    // From now on every write is refused with EROFS, root's included.
    bool remountReadOnly() {
        return ::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QByteArray folder_;
    bool mounted_ = false;
    QString reason_;
};
