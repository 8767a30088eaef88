// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QFile>

// The process's resident memory from /proc/self/status, in bytes: now
// (VmRSS) and at its highest (VmHWM). resetPeak() starts the highest anew
// from now, where the kernel allows it; false where it does not.
namespace peakmemory {

inline qint64 statusField(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

inline qint64 resident() {
    return statusField("VmRSS");
}
inline qint64 peak() {
    return statusField("VmHWM");
}

inline bool resetPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

inline double mb(qint64 bytes) {
    return double(bytes) / (1024.0 * 1024.0);
}

}  // namespace peakmemory
