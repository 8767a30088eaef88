// SPDX-License-Identifier: MIT
#include "qt/column/slot_documents.h"

#include "qt/column/block_rect_caching_layout.h"

// Makes a slot's document on first request and ties its change signals to its own state, so a
// change drops the cached read-back and reaches the snapshots.
ColumnDocument::ColumnDocument(const QFont& font) {
    // QPlainTextEdit shows only documents laid out as plain text.
    document.setDocumentLayout(new BlockRectCachingLayout(&document));
    document.setDefaultFont(font);
    QObject::connect(&document, &QTextDocument::contentsChanged, &document,
                     [this] { readBack.reset(); });
    QObject::connect(&document, &QTextDocument::contentsChange, &document,
                     [this](int position, int removed, int added) {
                         snapshots.changed(document, position, removed, added);
                     });
}

ColumnDocument& SlotDocuments::forSlot(int slot, const QFont& font, bool& made) {
    // Indexing adds a null pointer for a slot not yet in the map, so null means the document is
    // still to be made.
    std::unique_ptr<ColumnDocument>& d = documents_[slot];
    made = !d;
    if (made)
        d = std::make_unique<ColumnDocument>(font);
    return *d;
}
