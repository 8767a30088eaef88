// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTextDocument>

#include "core/text_snapshot.h"

// An edited document's text as the column reads it back: its blocks joined
// by CR LF, a line break typed with Shift+Enter one too. The document's text
// comes in one copy, its block ends as paragraph separators, and each break
// is widened in one pass. `lineSeparators` tells whether a Shift+Enter break
// was among them.
QString joinedText(const QTextDocument& document, bool* lineSeparators = nullptr);

// The snapshots of one edited document's joined text, for the keeper of the
// work not yet saved. After the first, read whole, each gives the one before
// with the stretch that changed since, read alone: a key typed in a megabyte
// costs a snapshot a few units, not a copy of the megabyte.
//
// Qt tells each change as where it starts, how much went and how much came;
// a change told that does not fit the document (Qt tells a whole new text as
// more than there was), a Shift+Enter break (which a paragraph count does not
// place) or a long run of snapshots never read makes the next one whole again.
class DocumentSnapshots {
public:
    // The document changed at `position`: `removed` units went, `added` came.
    void changed(const QTextDocument& document, int position, int removed, int added);
    SnapshotPtr take(const QTextDocument& document);

private:
    SnapshotPtr takeWhole(const QTextDocument& document);

    SnapshotPtr last_;
    // last_ reads as the document did, and every change since is told below.
    bool following_ = false;
    bool changed_ = false;
    int changedFrom_ = 0;    // the units before it are the same since last_
    int unchangedTail_ = 0;  // so many units at the end are the same since last_
};
