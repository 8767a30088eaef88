// SPDX-License-Identifier: MIT
#include "recovery/work_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace recovery {

std::optional<WorkLock> WorkLock::tryTake(const QString& recoveryPath) {
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return std::nullopt;
    // The path as it is spelt after a start from anywhere, hashed to a name of
    // fixed length; the user's number keeps two users' strips apart.
    const QByteArray path = QDir::cleanPath(QFileInfo(recoveryPath).absoluteFilePath()).toUtf8();
    const QByteArray name = "norbea-kept-work-" + QByteArray::number(::geteuid()) + '-' +
                            QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading NUL puts the name in the abstract namespace: no file.
    static_assert(sizeof(address.sun_path) > 1 + 17 + 10 + 1 + 64);
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return std::nullopt;
    return WorkLock(std::move(socket));
}

}  // namespace recovery
