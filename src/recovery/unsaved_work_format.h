// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

// The form of the file that keeps the work not yet saved to the memo file:
// UTF-8, each line followed by CR LF,
//
//   norbea unsaved work 2
//   settings <the settings file it belongs to>
//   memo <the memo file it belongs to; empty when none>
//   slots <how many follow>
//   <one line a slot, from slot 0: "*" and the slot's text as edited, or
//    "=" alone for a slot that holds what the memo file gives>
//   end
//
// Only the edited slots are kept: a slot left as the memo file gave it comes
// back as the file gives it then, so a change made to the memo file by
// another program in the meantime shows. A file of the first form
// ("norbea unsaved work 1", one text a line and no marks) is read as one in
// which every slot was edited.
//
// Every text is escaped so that any UTF-16 string comes back unit for unit:
// a backslash, CR and LF are written as \\, \r and \n; a lone surrogate and
// U+FFFD as \uXXXX (four upper-case hex digits). So no line holds a raw
// U+FFFD, which is what bytes that are not UTF-8 decode to: a file that
// holds one is refused.
namespace recovery {

// One slot's kept text: nothing for a slot that holds what the memo file gives.
using KeptText = std::optional<QString>;

struct UnsavedWork {
    QString settingsFile;
    QString memoFile;
    std::vector<KeptText> texts;  // slots 0, 1, ...
    friend bool operator==(const UnsavedWork&, const UnsavedWork&) = default;

    bool anyEdited() const;
};

QString escapeUnsavedText(QStringView text);
// Nothing when `escaped` is not a text escapeUnsavedText could have written.
std::optional<QString> restoreUnsavedText(QStringView escaped);

// The lines before the slots' and the one after them, and one slot's line,
// as the file's bytes (UTF-8, without the line end).
QList<QByteArray> unsavedWorkHeaderLines(const QString& settingsFile, const QString& memoFile,
                                         qsizetype slotCount);
QByteArray unsavedWorkLastLine();
QByteArray unsavedSlotLine(const KeptText& text);

// The file's lines, without their line ends.
QStringList unsavedWorkLines(const UnsavedWork& work);
// Nothing unless `lines` are exactly such a file's, with `slotCount` slots.
std::optional<UnsavedWork> unsavedWorkFromLines(const QStringList& lines, int slotCount);

// The settings file and the memo file a file's first three lines name;
// nothing when they are not such a file's.
struct UnsavedWorkOwner {
    QString settingsFile;
    QString memoFile;
};
std::optional<UnsavedWorkOwner> unsavedWorkOwner(const QStringList& firstLines);
inline constexpr int kOwnerLines = 3;

}  // namespace recovery
