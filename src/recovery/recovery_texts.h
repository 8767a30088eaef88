// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The texts the user sees when the work not yet saved cannot be kept,
// exactly as shown; %1 is the folder it is kept in, %2 the reason.
namespace recovery {

inline QString keepingFailedWarning(const QString& folder, const QString& reason) {
    return QStringLiteral(
               "保存していない作業内容を「%1」に残せませんでした。\n%2\n"
               "次の編集のときに、もう一度残します。")
        .arg(folder, reason);
}

// At the close, the last chance: the work goes with the strip unless saved.
inline QString keepingFailedAtCloseQuestion(const QString& folder, const QString& reason) {
    return QStringLiteral(
               "保存していない作業内容を「%1」に残せませんでした。\n%2\n"
               "終了する前に、メモファイルに保存しますか?")
        .arg(folder, reason);
}

}  // namespace recovery
