// SPDX-License-Identifier: MIT
#include "memofile/unsaved_work.h"

#include "memofile/recovery_file.h"

namespace memofile {

QStringList memoTextsAsRead(const QStringList& read, int lastSlot) {
    QStringList texts = read.mid(0, lastSlot + 1);
    while (texts.size() < lastSlot + 1) texts << QString();
    return texts;
}

// For a slot on show, the column's text replaces the stored one, so the columns must be read after
// the store. A column showing a slot past lastSlot is skipped, as the list has no entry for it.
QStringList workingSet(const store::SlotStore& slotStore, const TextColumns& columns,
                       int lastSlot) {
    QStringList texts;
    texts.reserve(lastSlot + 1);
    for (int i = 0; i <= lastSlot; ++i) texts << slotStore.SlotText[i];
    for (int k = 0; k < kColumnCount; ++k) {
        const int slot = slotStore.slotIndex(k);
        if (slot <= lastSlot)
            texts[slot] = columns.columnText(k);
    }
    return texts;
}

void keepUnsavedWork(RecoveryState& recovery, const QString& memoFile, const QStringList& working) {
    // With memoTexts unknown the comparison is skipped, and the work is kept whatever it holds.
    if (recovery.memoTexts && working == *recovery.memoTexts) {
        if (recovery.kept) {
            removeRecoveryFile(recovery.path);
            recovery.kept.reset();
        }
        return;
    }
    UnsavedWork work{recovery.settingsFile, memoFile, working};
    if (recovery.kept && *recovery.kept == work)
        return;  // the file holds this already
    // The write comes before the record: if it throws, kept still describes the old file and the
    // next call tries again.
    writeRecoveryFile(recovery.path, work);
    recovery.kept = std::move(work);
}

bool restoreUnsavedWork(RecoveryState& recovery, const QString& memoFile,
                        store::SlotStore& slotStore, int lastSlot, Toolkit& tk) {
    const std::optional<UnsavedWork> work = readRecoveryFile(recovery.path, lastSlot + 1);
    if (!work || work->settingsFile != recovery.settingsFile || work->memoFile != memoFile)
        return false;
    // The read was asked for lastSlot + 1 texts and gives nothing for another count, so each index
    // here exists.
    for (int i = 0; i <= lastSlot; ++i) slotStore.SlotText[i] = work->texts[i];
    recovery.kept = work;
    slotStore.showFirstNote(tk, tk);
    return true;
}

}  // namespace memofile
