// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/toolkit.h"
#include "recovery/kept_work_writer.h"
#include "recovery/unsaved_work_format.h"
#include "recovery/work_lock.h"
#include "store/slot_store.h"

// Keeping the work not yet saved. Whenever slots 0 to the last persisted one,
// with the columns' texts stored in, differ from what the memo file shown
// gave, a recovery file beside the settings file holds the slots that differ;
// when they are the same again it goes. Each memo file's work is kept apart,
// so that loading another file loses nothing, and each running strip writes
// only a recovery file it holds (work_lock.h), so that two strips never
// overwrite each other's work.
//
// Told what happens (a start, a load, a save, the settings file written),
// the keeper decides which file holds what; the writing itself runs on a
// thread of its own (kept_work_writer.h).
namespace recovery {

class WorkKeeper {
public:
    explicit WorkKeeper(QString settingsFile);
    WorkKeeper(const WorkKeeper&) = delete;
    WorkKeeper& operator=(const WorkKeeper&) = delete;

    // At start, before the reload: the memo file the strip showed last. That
    // is `named`, the settings file's, unless work kept after the settings
    // file was written (by a strip that ended without its close, after a load
    // or a save of another file) names another; the most recent such wins.
    QString memoFileToReload(const QString& named);

    // The strip shows `memoFile` now, which gave `texts` for slots 0 on (a
    // load, the reload at start; a file that could not be read gave empty
    // texts). The work kept for the file shown before stays in its file.
    // The most recent work kept for `memoFile` that no running strip holds
    // becomes this strip's: its slots are given, nothing for a slot kept as
    // the file gives it; an empty list when there is none.
    std::vector<KeptText> showFile(const QString& memoFile, const QStringList& texts);

    // What the memo file shown gave, slot by slot; nothing when not known.
    const std::optional<QStringList>& fileTexts() const { return base_; }

    // A save wrote the slots to `memoFile`, which now reads back as `texts`
    // (nothing when that is not known: the save did not reach the file). The
    // work this strip keeps belongs to that file from now on.
    void saved(const QString& memoFile, const std::optional<QStringList>& texts);

    // The settings file names `memoFile` now: a start reloads it without a
    // recovery file's help.
    void settingsNamed(const QString& memoFile);

    // Keeps `working` (slots 0 on, as a save would write them): the slots
    // that differ from the memo file's, and the memo file itself while the
    // settings file names another; with neither, the strip's recovery file
    // goes. Nothing is kept before the first showFile. The write runs on the
    // keeper's thread; finish() waits for it.
    void keep(const QStringList& working);
    // The same with each slot's text as a snapshot: an edited column's is
    // joined on the keeper's thread (or here, when it is as long as the memo
    // file's text and may equal it).
    void keep(const std::vector<SnapshotPtr>& working);
    void finish();

    // Why the work could not be kept, the first time it could not since it
    // last could; nothing otherwise. A failed write is done again at the
    // next keeping.
    std::optional<QString> failureToTell();
    // Why the last write failed, until one goes well again.
    const std::optional<QString>& lastFailure() const { return lastFailure_; }
    // The folder the work is kept in.
    QString folder() const;
    // Called on the keeper's writing thread after each write: a caller on
    // another thread learns that failureToTell() may have news.
    void setWhenWritten(std::function<void()> whenWritten);

    bool started() const { return started_; }

private:
    struct Held {
        QString path;
        WorkLock lock;
    };
    void release();
    void holdFreeFile();
    void takeOutcome();

    QString settingsFile_;
    QString settingsMemo_;  // what the settings file names
    QString memoFile_;      // the memo file shown
    // What the memo file shown gave, slot by slot; nothing when not known.
    std::optional<QStringList> base_;
    std::optional<Held> held_;  // the recovery file this strip writes
    // What the held file holds once the writer has run; nothing while no
    // file of this strip's stands there.
    std::optional<KeptWork> written_;
    bool started_ = false;
    std::optional<QString> failureNotTold_;
    std::optional<QString> lastFailure_;
    bool failureTold_ = false;  // since the last write that went well
    KeptWorkWriter writer_;     // last: it goes first, its jobs done
};

// Slots 0 to lastSlot with the texts of the columns that show one of them,
// as a save would write them. Throws what reading a column throws.
QStringList workingSet(const store::SlotStore& slotStore, const TextColumns& columns, int lastSlot);

// The same, each text as a snapshot: a column edited since its last
// snapshot gives only what changed.
std::vector<SnapshotPtr> workingSnapshots(const store::SlotStore& slotStore,
                                          const TextColumns& columns, int lastSlot);

// What the memo file gives for slots 0 to lastSlot when `read` are the
// texts that could be read from it: a slot past them is empty.
QStringList memoTextsAsRead(const QStringList& read, int lastSlot);

// Brings work kept (showFile's answer) into the slots that `fileTexts` fill
// now: a slot kept as the file gives it stays the file's; an edited slot
// takes its kept text as an edit of the file's, so one undo in its column
// gives back the file's text. Note I of group A is shown. True when any slot
// changed.
bool bringBackKeptWork(const std::vector<KeptText>& kept, const QStringList& fileTexts,
                       store::SlotStore& slotStore, Toolkit& tk);

}  // namespace recovery
