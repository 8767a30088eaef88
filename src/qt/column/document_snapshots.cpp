// SPDX-License-Identifier: MIT
#include "qt/column/document_snapshots.h"

#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace {

// Beyond this many snapshots not yet read, the next is read whole, so that no
// chain of them grows while nobody reads them.
constexpr int kMostEditsNotJoined = 8;

bool isBreak(QChar c) {
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// `raw` with each break as CR LF.
QString widenedBreaks(const QString& raw, bool* lineSeparators) {
    qsizetype breaks = 0;
    bool lines = false;
    for (const QChar c : raw) {
        breaks += isBreak(c);
        lines = lines || c == QChar::LineSeparator;
    }
    if (lineSeparators)
        *lineSeparators = lines;
    if (breaks == 0)
        return raw;
    QString out(raw.size() + breaks, Qt::Uninitialized);
    QChar* o = out.data();
    for (const QChar c : raw) {
        if (isBreak(c)) {
            *o++ = u'\r';
            *o++ = u'\n';
        } else {
            *o++ = c;
        }
    }
    return out;
}

int length(const QTextDocument& document) {
    return document.characterCount() - 1;  // without the end no text reaches
}

// How many paragraph breaks stand before `position`: each ends a block.
int breaksBefore(const QTextDocument& document, int position) {
    return document.findBlock(position).blockNumber();
}

}  // namespace

QString joinedText(const QTextDocument& document, bool* lineSeparators) {
    return widenedBreaks(document.toRawText(), lineSeparators);
}

void DocumentSnapshots::changed(const QTextDocument& document, int position, int removed,
                                int added) {
    if (!following_)
        return;
    const int now = length(document);
    const int before = now - added + removed;
    if (position < 0 || removed < 0 || added < 0 || position + removed > before ||
        position + added > now) {
        following_ = false;
        return;
    }
    const int tail = before - (position + removed);
    changedFrom_ = changed_ ? std::min(changedFrom_, position) : position;
    unchangedTail_ = changed_ ? std::min(unchangedTail_, tail) : tail;
    changed_ = true;
}

SnapshotPtr DocumentSnapshots::take(const QTextDocument& document) {
    if (!following_ || !last_ || last_->editsNotJoined() >= kMostEditsNotJoined)
        return takeWhole(document);
    if (!changed_)
        return last_;
    const int end = length(document) - unchangedTail_;
    QTextCursor stretch(const_cast<QTextDocument*>(&document));
    stretch.setPosition(changedFrom_);
    stretch.setPosition(end, QTextCursor::KeepAnchor);
    bool lineSeparators = false;
    QString middle = widenedBreaks(stretch.selectedText(), &lineSeparators);
    // The breaks before and after the stretch are where they were: the
    // joined head and tail keep their lengths.
    const qsizetype head = changedFrom_ + breaksBefore(document, changedFrom_);
    const qsizetype tail =
        unchangedTail_ + (document.blockCount() - 1) - breaksBefore(document, end);
    if (lineSeparators || head + tail > last_->size())
        return takeWhole(document);
    last_ = TextSnapshot::edited(last_, head, std::move(middle), tail);
    changed_ = false;
    return last_;
}

SnapshotPtr DocumentSnapshots::takeWhole(const QTextDocument& document) {
    bool lineSeparators = false;
    last_ = TextSnapshot::whole(joinedText(document, &lineSeparators));
    following_ = !lineSeparators;
    changed_ = false;
    return last_;
}
