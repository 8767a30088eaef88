// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

// The form of the file that keeps the work not yet saved to the memo file:
// UTF-8, each line followed by CR LF,
//
//   norbea unsaved work 1
//   settings <the settings file it belongs to>
//   memo <the memo file it belongs to; empty when none>
//   slots <how many follow>
//   <one line a slot, from slot 0>
//   end
//
// Every text is escaped so that any UTF-16 string comes back unit for unit:
// a backslash, CR and LF are written as \\, \r and \n; a lone surrogate and
// U+FFFD as \uXXXX (four upper-case hex digits). So no line holds a raw
// U+FFFD, which is what bytes that are not UTF-8 decode to: a file that
// holds one is refused.
namespace memofile {

struct UnsavedWork {
    QString settingsFile;
    QString memoFile;
    QStringList texts;  // slots 0, 1, ... as a save would write them
    friend bool operator==(const UnsavedWork&, const UnsavedWork&) = default;
};

QString escapeUnsavedText(QStringView text);
// Nothing when `escaped` is not a text escapeUnsavedText could have written.
std::optional<QString> restoreUnsavedText(QStringView escaped);

// The file's lines, without their line ends.
QStringList unsavedWorkLines(const UnsavedWork& work);
// Nothing unless `lines` are exactly such a file's, with `slotCount` slots.
std::optional<UnsavedWork> unsavedWorkFromLines(const QStringList& lines, int slotCount);

}  // namespace memofile
