// SPDX-License-Identifier: MIT
#include "memofile/dialog_start_folder.h"

#include <QDir>
#include <QFileInfo>

namespace memofile {

// Derives the dialogs' folder from the memo file's path, checking the disk for the folder alone.
QString dialogStartFolder(const QString& memoFile) {
    if (!memoFile.isEmpty()) {
        // Only the path's text counts here, so a deleted memo file still yields its folder.
        const QFileInfo folder(QFileInfo(QDir::fromNativeSeparators(memoFile)).absolutePath());
        if (folder.isDir())
            return folder.absoluteFilePath();
    }
    return QDir::homePath();
}

}  // namespace memofile
