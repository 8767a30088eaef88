// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/toolkit.h"
#include "memofile/unsaved_work_format.h"
#include "store/slot_store.h"

// Keeping the work not yet saved: whenever slots 0 to the last persisted
// one, with the columns' texts stored in, differ from what the memo file
// gives a start, the recovery file holds them; when they are the same again
// it is removed.
namespace memofile {

struct RecoveryState {
    QString path;          // the recovery file
    QString settingsFile;  // the settings file it belongs to
    // What the memo file gives a start, slot by slot (what the start-up
    // reload would show); nothing when that is not known, as after a save
    // that did not reach its file.
    std::optional<QStringList> memoTexts;
    // What this run last wrote to the recovery file or took from it; nothing
    // while no file of this run's stands there.
    std::optional<UnsavedWork> kept;
    bool started = false;  // the start-up reload has run: the slots hold the work
};

// What the memo file gives for slots 0 to lastSlot when `read` are the
// texts that could be read from it: a slot past them is empty at a start.
QStringList memoTextsAsRead(const QStringList& read, int lastSlot);

// Slots 0 to lastSlot with the texts of the columns that show one of them,
// as a save would write them. Throws what reading a column throws.
QStringList workingSet(const store::SlotStore& slotStore, const TextColumns& columns, int lastSlot);

// Writes the recovery file when `working` differs from the memo file's
// texts and from what the file holds already; removes it when they are the
// same. Throws RuntimeError when the file cannot be written.
void keepUnsavedWork(RecoveryState& recovery, const QString& memoFile, const QStringList& working);

// At start, after the reload: when a recovery file of this settings file
// and `memoFile` stands there, its texts go into slots 0 to lastSlot and
// note I of group A is shown; true then. Anything else is left alone.
bool restoreUnsavedWork(RecoveryState& recovery, const QString& memoFile,
                        store::SlotStore& slotStore, int lastSlot, Toolkit& tk);

}  // namespace memofile
