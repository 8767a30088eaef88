// SPDX-License-Identifier: MIT
#include "recovery/recovery_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/failure_policy.h"
#include "core/runtime_error.h"
#include "memofile/memo_file_bound.h"
#include "textfile/codec.h"
#include "textfile/text_file.h"

namespace recovery {

namespace {

const QString kSuffix = QStringLiteral(".recovery");

// Room for the header's two paths, however deep, beside the texts.
constexpr qint64 kMostHeaderBytes = qint64(16) * 1024 * 1024;

// A file someone else put at the name, or a link to one, is not this
// program's: it is neither read nor removed.
std::optional<struct stat> ownRegularFile(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;
    return st;
}

// The number a recovery file's name gives after the settings file's name and
// ".recovery": none for 1, "-n" for n from 2 on, written without a leading 0.
std::optional<int> numberOfName(QStringView name, QStringView stem) {
    if (!name.startsWith(stem))
        return std::nullopt;
    const QStringView rest = name.sliced(stem.size());
    if (rest.isEmpty())
        return 1;
    if (rest.size() < 2 || rest.size() > 6 || rest[0] != u'-' || rest[1] == u'0')
        return std::nullopt;
    int n = 0;
    for (const QChar c : rest.sliced(1)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n >= 2 ? std::optional<int>(n) : std::nullopt;
}

qint64 nanoseconds(const struct timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

QString recoveryFilePath(const QString& settingsFile, int number) {
    QString path = settingsFile + kSuffix;
    if (number > 1)
        path += u'-' + QString::number(number);
    return path;
}

QList<RecoveryFileEntry> recoveryFilesOf(const QString& settingsFile) {
    const QFileInfo settings(settingsFile);
    const QString stem = settings.fileName() + kSuffix;
    QList<RecoveryFileEntry> entries;
    // The names are matched here, not by a name filter of Qt's, which
    // would compile a regular expression (and its machine code) at every
    // start for what a comparison of the name's start does.
    QDirIterator names(settings.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (names.hasNext()) {
        names.next();
        if (const auto number = numberOfName(names.fileName(), stem))
            entries.append({*number, recoveryFilePath(settingsFile, *number)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.number < b.number; });
    return entries;
}

qint64 mostRecoveryFileBytes() {
    return 3 * memofile::kMostMemoFileBytes + kMostHeaderBytes;
}

QList<QByteArray> recoveryFileLines(const UnsavedWork& work) {
    QList<QByteArray> lines =
        unsavedWorkHeaderLines(work.settingsFile, work.memoFile, qsizetype(work.texts.size()));
    for (const KeptText& text : work.texts) lines << unsavedSlotLine(text);
    lines << unsavedWorkLastLine();
    return lines;
}

// The user's configuration folder may not exist yet: the settings file is
// first written at the close, and the work must be kept before that.
void writeRecoveryFile(const QString& path, const QList<QByteArray>& lines) {
    qint64 bytes = 0;
    for (const QByteArray& line : lines) bytes += line.size() + 2;
    if (bytes > mostRecoveryFileBytes())
        throw RuntimeError(QStringLiteral("%1: the work is too large to keep").arg(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The snippets are nobody else's to read, whatever folder they are kept in.
    TextFileWriter file(path, utf8Codec(), TextFileWriter::Access::OwnerOnly);
    file.writeEncodedLines(lines);
    file.commit();
}

void writeRecoveryFile(const QString& path, const UnsavedWork& work) {
    writeRecoveryFile(path, recoveryFileLines(work));
}

std::optional<UnsavedWork> readRecoveryFile(const QString& path, int slotCount) {
    if (!ownRegularFile(path))
        return std::nullopt;
    std::optional<UnsavedWork> work;
    runGuarded([&] {
        TextFileReader file(path, mostRecoveryFileBytes(), utf8Codec());
        // One line more than the form has is enough to refuse the file: a
        // file of line ends alone makes no list of millions of lines.
        const qsizetype mostLines = slotCount + 6;
        QStringList lines;
        while (lines.size() < mostLines && !file.atEnd()) lines << file.readLine();
        work = unsavedWorkFromLines(lines, slotCount);
    });
    return work;
}

std::optional<RecoveryFileOwner> readRecoveryFileOwner(const QString& path) {
    const std::optional<struct stat> st = ownRegularFile(path);
    if (!st)
        return std::nullopt;
    std::optional<RecoveryFileOwner> found;
    runGuarded([&] {
        TextFileReader file(path, mostRecoveryFileBytes(), utf8Codec());
        QStringList lines;
        while (lines.size() < kOwnerLines && !file.atEnd()) lines << file.readLine();
        if (const auto owner = unsavedWorkOwner(lines)) {
            found = RecoveryFileOwner{*owner, nanoseconds(st->st_mtim)};
        }
    });
    return found;
}

std::optional<qint64> lastWrittenNs(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return nanoseconds(st.st_mtim);
}

std::optional<QString> setAsideRecoveryFile(const QString& path) {
    if (!ownRegularFile(path))
        return std::nullopt;
    const QString stem = path + QStringLiteral(".refused-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 100; ++n) {
        const QString aside = n == 1 ? stem : stem + u'-' + QString::number(n);
        // A name taken already is never replaced.
        if (::renameat2(AT_FDCWD, QFile::encodeName(path).constData(), AT_FDCWD,
                        QFile::encodeName(aside).constData(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

void removeRecoveryFile(const QString& path) {
    if (ownRegularFile(path))
        QFile::remove(path);
}

}  // namespace recovery
