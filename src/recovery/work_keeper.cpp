// SPDX-License-Identifier: MIT
#include "recovery/work_keeper.h"

#include <QFileInfo>
#include <algorithm>

#include "core/runtime_error.h"
#include "recovery/recovery_file.h"

namespace recovery {

namespace {

// A text handed on unchanged is the same shared string: compared by its data
// first, by its units only when it was copied.
bool sameText(const QString& a, const QString& b) {
    return a.isSharedWith(b) || a == b;
}

// A column not edited since the last keeping gives the same snapshot again,
// a slot not shown the same shared string.
bool sameSnapshot(const SnapshotPtr& a, const SnapshotPtr& b) {
    if (!a || !b)
        return !a && !b;
    return a == b || (a->isWhole() && b->isWhole() && sameText(a->text(), b->text()));
}

// An edited snapshot is joined here only when it is as long as the text.
bool sameAsText(const SnapshotPtr& snapshot, const QString& text) {
    return snapshot->size() == text.size() && sameText(snapshot->text(), text);
}

bool sameWork(const KeptWork& a, const KeptWork& b) {
    return a.settingsFile == b.settingsFile && a.memoFile == b.memoFile &&
           std::equal(a.texts.begin(), a.texts.end(), b.texts.begin(), b.texts.end(), sameSnapshot);
}

KeptWork keptWorkOf(const UnsavedWork& work) {
    KeptWork kept{work.settingsFile, work.memoFile, {}};
    kept.texts.reserve(work.texts.size());
    for (const KeptText& t : work.texts)
        kept.texts.push_back(t ? TextSnapshot::whole(*t) : SnapshotPtr());
    return kept;
}

// More than any number of strips a person runs side by side.
constexpr int kMostRecoveryFiles = 9999;

// The recovery files of this settings file that keep work of `memoFile`
// (any memo file when nothing is given), the most recent first.
struct Candidate {
    RecoveryFileEntry entry;
    RecoveryFileOwner owner;
};
// A file of the user's own that cannot be read as kept work, and that no
// running strip holds, is set aside. The settings file it names is not
// looked at: a folder moved with its settings file brings its work along.
std::vector<Candidate> keptWorkOf(const QString& settingsFile,
                                  const std::optional<QString>& memoFile) {
    std::vector<Candidate> found;
    for (const RecoveryFileEntry& entry : recoveryFilesOf(settingsFile)) {
        const std::optional<RecoveryFileOwner> owner = readRecoveryFileOwner(entry.path);
        if (!owner) {
            if (WorkLock::tryTake(entry.path))
                setAsideRecoveryFile(entry.path);
            continue;
        }
        if (memoFile && owner->owner.memoFile != *memoFile)
            continue;
        found.push_back({entry, *owner});
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.owner.writtenNs > b.owner.writtenNs;
    });
    return found;
}

}  // namespace

WorkKeeper::WorkKeeper(QString settingsFile) : settingsFile_(std::move(settingsFile)) {}

// Work another strip holds is that strip's, still running: not the last file
// this one showed.
QString WorkKeeper::memoFileToReload(const QString& named) {
    settingsMemo_ = named;
    const std::optional<qint64> settingsWritten = lastWrittenNs(settingsFile_);
    for (const Candidate& c : keptWorkOf(settingsFile_, std::nullopt)) {
        if (settingsWritten && c.owner.writtenNs <= *settingsWritten)
            break;
        if (WorkLock::tryTake(c.entry.path))
            return c.owner.owner.memoFile;
    }
    return named;
}

std::vector<KeptText> WorkKeeper::showFile(const QString& memoFile, const QStringList& texts) {
    release();
    memoFile_ = memoFile;
    base_ = texts;
    started_ = true;
    for (const Candidate& c : keptWorkOf(settingsFile_, memoFile)) {
        std::optional<WorkLock> lock = WorkLock::tryTake(c.entry.path);
        if (!lock)
            continue;  // a running strip's
        std::optional<UnsavedWork> work = readRecoveryFile(c.entry.path, int(texts.size()));
        if (!work || work->memoFile != memoFile) {
            setAsideRecoveryFile(c.entry.path);
            continue;
        }
        held_ = Held{c.entry.path, std::move(*lock)};
        written_ = keptWorkOf(*work);
        return work->texts;
    }
    return {};
}

void WorkKeeper::saved(const QString& memoFile, const std::optional<QStringList>& texts) {
    memoFile_ = memoFile;
    base_ = texts;
}

void WorkKeeper::settingsNamed(const QString& memoFile) {
    settingsMemo_ = memoFile;
}

void WorkKeeper::keep(const QStringList& working) {
    std::vector<SnapshotPtr> snapshots;
    snapshots.reserve(std::size_t(working.size()));
    for (const QString& text : working) snapshots.push_back(TextSnapshot::whole(text));
    keep(snapshots);
}

void WorkKeeper::keep(const std::vector<SnapshotPtr>& working) {
    if (!started_)
        return;
    takeOutcome();
    KeptWork work{settingsFile_, memoFile_, {}};
    work.texts.reserve(working.size());
    for (std::size_t i = 0; i < working.size(); ++i) {
        const bool asGiven =
            base_ && qsizetype(i) < base_->size() && sameAsText(working[i], (*base_)[qsizetype(i)]);
        work.texts.push_back(asGiven ? SnapshotPtr() : working[i]);
    }
    if (!work.anyEdited() && memoFile_ == settingsMemo_) {
        if (held_ && (written_ || QFileInfo::exists(held_->path))) {
            writer_.submit({held_->path, std::nullopt});
            written_.reset();
        }
        return;
    }
    if (!held_)
        holdFreeFile();
    // The file holds this already, unless someone removed or replaced it.
    if (written_ && sameWork(*written_, work) && writer_.stillAsWritten(held_->path))
        return;
    writer_.submit({held_->path, work});
    written_ = std::move(work);
}

void WorkKeeper::finish() {
    writer_.finish();
}

// What a failed write left there is not known: the next keeping writes anew.
void WorkKeeper::takeOutcome() {
    const KeptWorkWriter::Outcome outcome = writer_.takeOutcome();
    if (outcome.failure) {
        written_.reset();
        lastFailure_ = outcome.failure;
        if (!failureTold_)
            failureNotTold_ = outcome.failure;
    } else if (outcome.succeeded) {
        lastFailure_.reset();
        failureTold_ = false;
        failureNotTold_.reset();
    }
}

std::optional<QString> WorkKeeper::failureToTell() {
    takeOutcome();
    if (failureNotTold_)
        failureTold_ = true;
    return std::exchange(failureNotTold_, std::nullopt);
}

QString WorkKeeper::folder() const {
    return QFileInfo(settingsFile_).absolutePath();
}

void WorkKeeper::setWhenWritten(std::function<void()> whenWritten) {
    writer_.setWhenDone(std::move(whenWritten));
}

// The file stays as it was last written: work another strip may take up.
void WorkKeeper::release() {
    writer_.finish();
    held_.reset();
    written_.reset();
}

// The first number with no file and no holder: a file that stands there
// unheld is work a strip left, waiting for a start or a load of its memo file.
void WorkKeeper::holdFreeFile() {
    QList<int> taken;
    for (const RecoveryFileEntry& entry : recoveryFilesOf(settingsFile_)) taken << entry.number;
    for (int number = 1; number <= kMostRecoveryFiles; ++number) {
        if (taken.contains(number))
            continue;
        const QString path = recoveryFilePath(settingsFile_, number);
        std::optional<WorkLock> lock = WorkLock::tryTake(path);
        if (!lock)
            continue;
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            continue;  // made since the listing
        held_ = Held{path, std::move(*lock)};
        return;
    }
    throw RuntimeError(QStringLiteral("%1: no recovery file is free").arg(settingsFile_));
}

QStringList workingSet(const store::SlotStore& slotStore, const TextColumns& columns,
                       int lastSlot) {
    QStringList texts;
    texts.reserve(lastSlot + 1);
    for (int i = 0; i <= lastSlot; ++i) texts << slotStore.text(i);
    for (int k = 0; k < kColumnCount; ++k) {
        const int slot = slotStore.slotIndex(k);
        if (slot <= lastSlot)
            texts[slot] = columns.columnText(k);
    }
    return texts;
}

std::vector<SnapshotPtr> workingSnapshots(const store::SlotStore& slotStore,
                                          const TextColumns& columns, int lastSlot) {
    std::vector<SnapshotPtr> texts;
    texts.reserve(std::size_t(lastSlot + 1));
    for (int i = 0; i <= lastSlot; ++i) texts.push_back(TextSnapshot::whole(slotStore.text(i)));
    for (int k = 0; k < kColumnCount; ++k) {
        const int slot = slotStore.slotIndex(k);
        if (slot <= lastSlot)
            texts[std::size_t(slot)] = columns.columnSnapshot(k);
    }
    return texts;
}

QStringList memoTextsAsRead(const QStringList& read, int lastSlot) {
    QStringList texts = read.mid(0, lastSlot + 1);
    while (texts.size() < lastSlot + 1) texts << QString();
    return texts;
}

// Each edited slot is shown once in its column holding the file's text and
// then edited to the kept one, so that its column's history for the slot
// holds both; note I then shows as any start shows it.
bool bringBackKeptWork(const std::vector<KeptText>& kept, const QStringList& fileTexts,
                       store::SlotStore& slotStore, Toolkit& tk) {
    std::vector<int> edited;
    for (std::size_t i = 0; i < kept.size() && qsizetype(i) < fileTexts.size(); ++i)
        if (kept[i] && *kept[i] != fileTexts[qsizetype(i)])
            edited.push_back(int(i));
    if (edited.empty())
        return false;
    for (const int slot : edited) slotStore.setText(slot, *kept[std::size_t(slot)]);
    slotStore.showFirstNote(tk, tk);
    for (const int slot : edited) {
        const int column = slot % kColumnCount;
        tk.showSlotText(column, slot, fileTexts[slot]);
        tk.editColumnText(column, slotStore.text(slot));
    }
    slotStore.showColumns(tk);
    return true;
}

}  // namespace recovery
