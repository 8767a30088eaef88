// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "recovery/unsaved_work_format.h"

// The files beside the settings file that keep the work not yet saved to a
// memo file, so that no end of the strip loses it: "Kestomi.ini.recovery",
// and "Kestomi.ini.recovery-2", "-3" and so on for the work of other memo
// files and of strips running at the same time.
namespace recovery {

// The settings file's name with ".recovery" added, in its folder; "-n"
// after that for a number n above 1.
QString recoveryFilePath(const QString& settingsFile, int number = 1);

// The recovery files of `settingsFile` that stand in its folder, by number.
struct RecoveryFileEntry {
    int number = 0;
    QString path;
};
QList<RecoveryFileEntry> recoveryFilesOf(const QString& settingsFile);

// The most bytes a recovery file may have: one kept for a memo file as large
// as the strip reads holds its texts in UTF-8, escaped, which is at most
// three bytes for each byte of the memo file, and the header's paths.
qint64 mostRecoveryFileBytes();

// Written as a save writes the memo file: a temporary file renamed over the
// old one, which keeps its owner and permissions; links followed as a save
// follows them. `lines` are the file's bytes, a line each. Throws
// RuntimeError, also when they are more than mostRecoveryFileBytes(); the
// old file is then as it was.
void writeRecoveryFile(const QString& path, const QList<QByteArray>& lines);
void writeRecoveryFile(const QString& path, const UnsavedWork& work);
QList<QByteArray> recoveryFileLines(const UnsavedWork& work);

// The work kept at `path`, when a regular file of the user the program runs
// as stands there (not a link), of at most mostRecoveryFileBytes(), in the
// form of unsaved_work_format.h with `slotCount` slots; nothing otherwise.
// Neither a FIFO nor a device is opened to wait on or read.
std::optional<UnsavedWork> readRecoveryFile(const QString& path, int slotCount);

// Whose work a recovery file keeps and when it was last written, read from
// its first lines only, under the same conditions as readRecoveryFile.
struct RecoveryFileOwner {
    UnsavedWorkOwner owner;
    qint64 writtenNs = 0;  // since the epoch
};
std::optional<RecoveryFileOwner> readRecoveryFileOwner(const QString& path);

// When the file at `path` (a link followed) was last written, in nanoseconds
// since the epoch; nothing when there is none.
std::optional<qint64> lastWrittenNs(const QString& path);

// Moves a recovery file the strip cannot read (cut short, of another form,
// too large) out of the way, so that nothing is ever written over it: to
// its name with ".refused-" and the time added, in its folder. Only a
// regular file of the user's own is moved, never one a link leads to; the
// name it went to, or nothing.
std::optional<QString> setAsideRecoveryFile(const QString& path);

// Removes the file at `path` when it is a regular file of the user the
// program runs as; anything else is left where it stands.
void removeRecoveryFile(const QString& path);

}  // namespace recovery
