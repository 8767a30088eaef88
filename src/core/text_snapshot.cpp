// SPDX-License-Identifier: MIT
#include "core/text_snapshot.h"

#include <algorithm>
#include <cassert>

SnapshotPtr TextSnapshot::whole(QString text) {
    const qsizetype size = text.size();
    return SnapshotPtr(new TextSnapshot(std::move(text), size, true, 0));
}

SnapshotPtr TextSnapshot::edited(SnapshotPtr base, qsizetype head, QString middle, qsizetype tail) {
    assert(base && head >= 0 && tail >= 0 && head + tail <= base->size());
    const qsizetype size = head + middle.size() + tail;
    const int edits = base->editsNotJoined() + 1;
    SnapshotPtr s(new TextSnapshot(QString(), size, false, edits));
    s->edit_ = std::make_unique<Edit>(Edit{std::move(base), head, std::move(middle), tail});
    return s;
}

int TextSnapshot::editsNotJoined() const {
    std::lock_guard lock(mutex_);
    return editsNotJoined_;
}

// The edits not yet joined are joined from the oldest on, each into a text of
// its own, so that a snapshot read later finds its base already joined. No
// lock is held while another snapshot is read: each of a chain's locks is
// taken alone, the chain never loops, and a base is only ever read.
QString TextSnapshot::text() const {
    std::unique_lock lock(mutex_);
    if (!edit_)
        return text_;
    const Edit edit = *edit_;  // the base stays alive while joined outside the lock
    lock.unlock();
    const QString base = edit.base->text();
    QString joined(edit.head + edit.middle.size() + edit.tail, Qt::Uninitialized);
    QChar* out = joined.data();
    out = std::copy_n(base.constData(), edit.head, out);
    out = std::copy_n(edit.middle.constData(), edit.middle.size(), out);
    std::copy_n(base.constData() + base.size() - edit.tail, edit.tail, out);
    lock.lock();
    if (edit_) {  // another thread may have joined it meanwhile: both are equal
        text_ = std::move(joined);
        edit_.reset();
        editsNotJoined_ = 0;
    }
    return text_;
}
