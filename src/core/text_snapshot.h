// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>
#include <mutex>

// A text as it stood at one moment, given either whole or as an earlier
// snapshot with one stretch replaced. The units of an edited snapshot are
// joined only when it is first read, on whichever thread reads it, and then
// kept: a column edited since the last keeping hands the keeper what changed
// (the typing's few units), and the keeper's thread, not the one the user
// types on, copies the megabytes around them.
//
// A snapshot never changes once made; reading it from several threads at
// once is safe.
class TextSnapshot;
using SnapshotPtr = std::shared_ptr<const TextSnapshot>;

class TextSnapshot {
public:
    static SnapshotPtr whole(QString text);
    // `base` with all but its first `head` and last `tail` units replaced by
    // `middle`. Both must lie within `base`, not overlapping.
    static SnapshotPtr edited(SnapshotPtr base, qsizetype head, QString middle, qsizetype tail);

    qsizetype size() const { return size_; }
    // The units, joined at the first call.
    QString text() const;
    // Whether it was made whole (not as an edit of another), so text() costs nothing.
    bool isWhole() const { return whole_; }
    // How many edits text() would still have to join: each snapshot made as
    // an edit of one not yet read adds one.
    int editsNotJoined() const;

private:
    struct Edit {
        SnapshotPtr base;
        qsizetype head = 0;
        QString middle;
        qsizetype tail = 0;
    };
    TextSnapshot(QString text, qsizetype size, bool whole, int editsNotJoined)
        : text_(std::move(text)), size_(size), whole_(whole), editsNotJoined_(editsNotJoined) {}

    mutable std::mutex mutex_;
    mutable QString text_;                // the units once joined
    mutable std::unique_ptr<Edit> edit_;  // until joined
    const qsizetype size_;
    const bool whole_;
    mutable int editsNotJoined_;
};
