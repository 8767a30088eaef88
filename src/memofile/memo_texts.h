#pragma once

#include <QString>

// The texts of the memo file commands that the user sees, exactly as shown.
namespace memofile {

// The file dialogs' filter list: label|pattern pairs.
inline QString dialogFilter() {
    return QStringLiteral("すべてのファイル (*.*)|*.*|テキスト") +
           QStringLiteral("ファイル (*.txt)|*.txt");
}

// The warning after a save that did not reach its file; %1 is the file.
inline QString saveFailedWarning(const QString& file) {
    return QStringLiteral("「%1」に保存できませんでした。").arg(file);
}

// The warning after a load from the dialog that could not read its file.
inline QString loadFailedWarning(const QString& file) {
    return QStringLiteral("「%1」を読み込めませんでした。").arg(file);
}

}  // namespace memofile
