// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>
#include <QTextDocument>
#include <map>
#include <memory>
#include <optional>

#include "qt/column/document_snapshots.h"

// One text a column can show: a plain-text document with the undo history of
// its edits and the layout of its lines, the text as the program last set it
// (read back exactly so, lone LF and CR included, while nobody has edited
// it), and what an edited text last read back as, dropped at the document's
// next change (reading an edited text joins its blocks anew).
class ColumnDocument {
public:
    explicit ColumnDocument(const QFont& font);
    ColumnDocument(const ColumnDocument&) = delete;
    ColumnDocument& operator=(const ColumnDocument&) = delete;

    QString setText;
    std::optional<QString> readBack;
    DocumentSnapshots snapshots;  // of the text as edited, for the keeper
    int wrapWidth = -1;           // the width its lines are wrapped at (LayoutKeeper); -1: none yet
    QTextDocument document;       // last: it goes first, while what it tells of still exists
};

// The documents of the slots one column has shown, one a slot, each made at
// the slot's first showing and kept until every history begins anew: a slot
// keeps its undo history while the column shows other slots, and showing it
// again is a change of document, not a text laid out anew.
//
// Each holds its text in Qt's piece table and blocks, the undo steps of its
// edits and the layout of the lines the column has shown.
class SlotDocuments {
public:
    // The document of `slot`, made empty (with `font`) when the slot has none
    // yet; `made` says which.
    ColumnDocument& forSlot(int slot, const QFont& font, bool& made);
    // Every document goes. The caller shows another document first.
    void clear() { documents_.clear(); }
    int count() const { return int(documents_.size()); }

private:
    std::map<int, std::unique_ptr<ColumnDocument>> documents_;
};
