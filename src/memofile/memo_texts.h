// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>

#include "core/toolkit.h"

// The texts of the memo file commands that the user sees, exactly as shown.
namespace memofile {

// The file dialogs' list of entries; "*.*" means every file, names without
// a dot included.
inline QList<FileFilter> dialogFilters() {
    return {{QStringLiteral("すべてのファイル (*.*)"), {QStringLiteral("*")}},
            {QStringLiteral("テキストファイル (*.txt)"), {QStringLiteral("*.txt")}}};
}
// The entry both dialogs open with, counted from 0: the text files.
inline constexpr int kTextFilesFilter = 1;

// The warning after a save that did not reach its file; %1 is the file.
inline QString saveFailedWarning(const QString& file) {
    return QStringLiteral("「%1」に保存できませんでした。").arg(file);
}

// The warning after a load from the dialog that could not read its file.
inline QString loadFailedWarning(const QString& file) {
    return QStringLiteral("「%1」を読み込めませんでした。").arg(file);
}

// The question before a save that would change characters: %1 is how many,
// %2 the first of them.
inline QString charactersNotKeptQuestion(qsizetype count, const QString& first) {
    return QStringLiteral(
               "メモファイル（Shift_JIS）に書けない文字が %1 文字あります（例: 「%2」）。\n"
               "このまま保存すると、似た文字か「?」に置き換わります。保存しますか?")
        .arg(count)
        .arg(first);
}

}  // namespace memofile
