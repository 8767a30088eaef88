// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <chrono>
#include <functional>
#include <future>

// Files that no program of ours writes (a FIFO, a device, a sparse file far
// larger than any memo), and a bounded wait for code that could block or
// read for ever on them.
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
