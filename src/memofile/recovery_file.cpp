// SPDX-License-Identifier: MIT
#include "memofile/recovery_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/failure_policy.h"
#include "core/runtime_error.h"
#include "textfile/codec.h"
#include "textfile/text_file.h"

namespace memofile {

namespace {

// The memo file's own bound: the recovery file holds the same fifty texts,
// a little longer for their escapes.
constexpr qint64 kMostRecoveryFileBytes = qint64(256) * 1024 * 1024;

// A file someone else put at the name, or a link to one, is not this
// program's: it is neither read nor removed.
bool isOwnRegularFile(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

QString recoveryFilePath(const QString& settingsFile) {
    return settingsFile + QStringLiteral(".recovery");
}

// The user's configuration folder may not exist yet: the settings file is
// first written at the close, and the work must be kept before that.
void writeRecoveryFile(const QString& path, const UnsavedWork& work) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    TextFileWriter file(path, utf8Codec());
    for (const QString& line : unsavedWorkLines(work)) file.writeLine(line);
    file.commit();
}

std::optional<UnsavedWork> readRecoveryFile(const QString& path, int slotCount) {
    if (!isOwnRegularFile(path))
        return std::nullopt;
    std::optional<UnsavedWork> work;
    runGuarded([&] {
        TextFileReader file(path, kMostRecoveryFileBytes, utf8Codec());
        // One line more than the form has is enough to refuse the file: a
        // file of line ends alone makes no list of millions of lines.
        const qsizetype mostLines = unsavedWorkLines({{}, {}, QStringList(slotCount)}).size() + 1;
        QStringList lines;
        while (lines.size() < mostLines && !file.atEnd()) lines << file.readLine();
        work = unsavedWorkFromLines(lines, slotCount);
    });
    return work;
}

void removeRecoveryFile(const QString& path) {
    if (isOwnRegularFile(path))
        QFile::remove(path);
}

}  // namespace memofile
