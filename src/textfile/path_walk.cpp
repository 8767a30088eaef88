// SPDX-License-Identifier: MIT
#include "textfile/path_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>
#include <deque>

#include "core/runtime_error.h"

namespace {

// As many links as the kernel follows in one path.
constexpr int kMostLinks = 40;

RuntimeError refused(const QString& path, const QString& why) {
    return RuntimeError(QStringLiteral("%1: %2").arg(path, why));
}
RuntimeError refused(const QString& path, int error) {
    return refused(path, QString::fromLocal8Bit(std::strerror(error)));
}

// The names of a path in order; a path that ends in a separator ends in
// ".", so that it names a folder.
std::deque<QByteArray> namesOf(const QByteArray& path) {
    std::deque<QByteArray> names;
    for (const QByteArray& name : path.split('/'))
        if (!name.isEmpty())
            names.push_back(name);
    if (path.endsWith('/'))
        names.push_back(QByteArrayLiteral("."));
    return names;
}

FileDescriptor openFolder(int at, const char* name) {
    return FileDescriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC));
}

struct stat statOf(const FileDescriptor& fd, const QString& path) {
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw refused(path, errno);
    return st;
}

// The text of the link `link` was opened on (O_PATH | O_NOFOLLOW).
QByteArray linkText(const FileDescriptor& link, const struct stat& st, const QString& path) {
    QByteArray text(qMax<qsizetype>(st.st_size, 255) + 1, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(link.get(), "", text.data(), size_t(text.size()));
        if (n < 0)
            throw refused(path, errno);
        if (n < text.size()) {
            text.truncate(n);
            return text;
        }
        text.resize(text.size() * 2);  // the link changed since it was looked at
    }
}

}  // namespace

bool mayFollowLink(const struct stat& link, const struct stat& folder, uid_t follower) {
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link.st_uid == follower || link.st_uid == folder.st_uid;
}

// Each name is opened without following it (O_PATH | O_NOFOLLOW), so what
// is looked at is what is then used: a link is judged by its own owner and
// its folder, a folder is entered through the descriptor that was checked.
WalkedPath walkPath(const QString& path) {
    if (path.isEmpty())
        throw refused(path, QStringLiteral("no file name"));
    const QByteArray native = QFile::encodeName(path);
    std::deque<QByteArray> names = namesOf(native);
    FileDescriptor folder = openFolder(AT_FDCWD, native.startsWith('/') ? "/" : ".");
    if (!folder)
        throw refused(path, errno);
    int links = 0;
    while (!names.empty()) {
        const QByteArray name = names.front();
        names.pop_front();
        const bool last = names.empty();
        if (name == "." || name == "..") {
            if (last)
                throw refused(path, QStringLiteral("a folder"));
            if (name == "..") {
                folder = openFolder(folder.get(), "..");
                if (!folder)
                    throw refused(path, errno);
            }
            continue;
        }
        FileDescriptor entry(
            ::openat(folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry) {
            if (errno == ENOENT && last)
                return {std::move(folder), name, std::nullopt};  // a new file
            throw refused(path, errno);
        }
        const struct stat st = statOf(entry, path);
        if (S_ISLNK(st.st_mode)) {
            if (!mayFollowLink(st, statOf(folder, path), ::geteuid()))
                throw refused(path, QStringLiteral("a link in a shared folder that belongs to "
                                                   "neither this user nor the folder's owner"));
            if (++links > kMostLinks)
                throw refused(path, ELOOP);
            const QByteArray text = linkText(entry, st, path);
            if (text.isEmpty())
                throw refused(path, ENOENT);
            std::deque<QByteArray> target = namesOf(text);
            names.insert(names.begin(), target.begin(), target.end());
            if (text.startsWith('/')) {
                folder = openFolder(AT_FDCWD, "/");
                if (!folder)
                    throw refused(path, errno);
            }
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (last)
                throw refused(path, QStringLiteral("a folder"));
            folder = std::move(entry);
            continue;
        }
        if (!last)
            throw refused(path, ENOTDIR);
        return {std::move(folder), name, st};
    }
    throw refused(path, QStringLiteral("a folder"));
}
