// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

#include "textfile/file_descriptor.h"

namespace recovery {

// A running strip's hold on one recovery file: while one strip holds it, no
// other strip of the same user takes that file's work or writes there. The
// hold is an abstract Unix socket named after the file's path, which the
// kernel lets go with the process however it ends (kill -9 included), and
// which leaves nothing on the disk.
class WorkLock {
public:
    // The hold on `recoveryPath`, or nothing when another holder has it.
    static std::optional<WorkLock> tryTake(const QString& recoveryPath);

    WorkLock(WorkLock&&) noexcept = default;
    WorkLock& operator=(WorkLock&&) noexcept = default;

private:
    explicit WorkLock(FileDescriptor socket) : socket_(std::move(socket)) {}
    FileDescriptor socket_;
};

}  // namespace recovery
