// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <optional>

// Files that no program of ours writes (a FIFO, a device, a sparse file far
// larger than any memo), planted where the program looks for a file of its
// own, and a bounded wait for code that could block or read for ever on them.
namespace hostile {

// A FIFO that nobody writes to: opening it for reading waits for a writer,
// reading it waits for bytes.
inline bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A file of `size` bytes, all zero, that takes no room on the disk.
inline bool makeSparse(const QString& path, qint64 size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(size);
}

// What a test plants at the path the program is to open.
enum class Kind {
    Folder,        // a folder
    Fifo,          // a FIFO that nobody writes to
    ZeroDevice,    // /dev/zero itself: endless zero bytes
    RandomDevice,  // /dev/urandom itself: endless bytes of any value
    LinkToZero,    // a symbolic link to /dev/zero
    LinkToRandom,  // a symbolic link to /dev/urandom
    Link,          // a symbolic link to File::target
    Sparse,        // a file of File::size zero bytes that takes no room on the disk
    Unreadable,    // a file of text that nobody may read (root does, unless it gives that up)
    ReadOnly,      // a file of text that nobody may write (root does, unless it gives that up)
};

// One file to plant: a kind, and what that kind needs.
struct File {
    File(Kind k) : kind(k) {}  // NOLINT: implicit, as a table row names it
    Kind kind;
    qint64 size = 0;  // Sparse
    QString target;   // Link
    bool operator==(const File&) const = default;
};
inline File sparse(qint64 size) {
    File f(Kind::Sparse);
    f.size = size;
    return f;
}
inline File linkTo(const QString& target) {
    File f(Kind::Link);
    f.target = target;
    return f;
}

// Plants `file` at `path`, in a folder that exists, and gives the path to
// open: `path`, or the device's own path for a device. A file of text is
// given `text` unless there is one at `path` already, which then only loses
// its permissions; a FIFO, a link or a folder already there stays. Nothing
// when the system refused.
[[nodiscard]] inline std::optional<QString> plant(const File& file, const QString& path,
                                                  const QByteArray& text = "text\r\n") {
    const QFileInfo there(path);
    const auto linked = [&](const QString& target) {
        return there.isSymLink() || QFile::link(target, path) ? std::optional(path) : std::nullopt;
    };
    const auto textFile = [&](QFile::Permissions permissions) -> std::optional<QString> {
        if (!there.exists()) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
                return std::nullopt;
        }
        return QFile::setPermissions(path, permissions) ? std::optional(path) : std::nullopt;
    };
    switch (file.kind) {
        case Kind::Folder:
            return QDir().mkpath(path) ? std::optional(path) : std::nullopt;
        case Kind::Fifo:
            return there.exists() || makeFifo(path) ? std::optional(path) : std::nullopt;
        case Kind::ZeroDevice:
            return QStringLiteral("/dev/zero");
        case Kind::RandomDevice:
            return QStringLiteral("/dev/urandom");
        case Kind::LinkToZero:
            return linked(QStringLiteral("/dev/zero"));
        case Kind::LinkToRandom:
            return linked(QStringLiteral("/dev/urandom"));
        case Kind::Link:
            return linked(file.target);
        case Kind::Sparse:
            return makeSparse(path, file.size) ? std::optional(path) : std::nullopt;
        case Kind::Unreadable:
            return textFile(QFile::WriteOwner);
        case Kind::ReadOnly:
            return textFile(QFile::ReadOwner | QFile::ReadUser);
    }
    return std::nullopt;
}

// The FIFO that a step blocked on `file` at `path` waits on, for endsInTime.
inline QString fifoOf(const File& file, const QString& path) {
    return file.kind == Kind::Fifo ? path : QString();
}

// How long a step on such a file may take before it counts as blocked: far
// longer than any of them takes when it refuses the file at once.
inline constexpr std::chrono::seconds kBlockedAfter{20};

// Runs `step` on a thread of its own and waits for it at most kBlockedAfter.
// False when it did not end by then; a FIFO at `fifo` is then opened for
// writing and closed again, which lets an open or a read that waits on it go
// on, so that the thread ends and the test can report the failure. `step`
// must not use the Qt Test macros (they belong to the test's own thread).
inline bool endsInTime(const std::function<void()>& step, const QString& fifo = QString()) {
    std::future<void> done = std::async(std::launch::async, step);
    if (done.wait_for(kBlockedAfter) == std::future_status::ready) {
        done.get();
        return true;
    }
    if (!fifo.isEmpty()) {
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return false;  // the future waits for the thread as it goes
}

}  // namespace hostile
