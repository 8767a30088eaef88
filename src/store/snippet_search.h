// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

#include "core/toolkit.h"
#include "store/slot_store.h"

namespace store {

// A stretch of a text, in UTF-16 units of the text.
struct TextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The form in which a text is looked through: each character with the
// marks that follow it (combining marks, and the half-width katakana sound
// marks) in its compatibility form (NFKC), case-folded, so that full-width
// and half-width forms of a letter, and upper and lower case, read alike
// ("Ａ", "A" and "a"; "ｶﾞ" and "ガ").
QString foldedForFinding(QStringView text);

// The stretch of `text` that the units [start, start + length) of its
// folded form came from: whole characters with their marks.
TextRange originalOfFolded(QStringView text, qsizetype start, qsizetype length);

// The first place at or after `from` (units of `text`) where `text` holds
// `query` read alike; nothing for an empty query.
std::optional<TextRange> findInText(const QString& text, const QString& query, qsizetype from = 0);

// A place in the snippets of the memo group shown.
struct SnippetPlace {
    int note = 0;    // 0..4
    int column = 0;  // 0..9
    TextRange range;
    friend bool operator==(const SnippetPlace&, const SnippetPlace&) = default;
};

// Looks through the fifty snippets of the five notes of the memo group
// shown: those of the note shown as the columns hold them now (typed and not
// yet stored), the others as the store holds them. Nothing is changed.
class SnippetSearch {
public:
    // A new text to look for; the next find begins at the start of the note
    // shown.
    void lookFor(const QString& query, int noteShown);
    const QString& query() const { return query_; }

    // How many of the fifty snippets hold the text looked for (none for an
    // empty one).
    int snippetsHolding(const SlotStore& store, const TextColumns& columns) const;

    // The next place that holds the text looked for: after the last place
    // found (or from where the look began), on through the columns and the
    // notes, round from note V to note I, back to the start. The search goes
    // on after it next time. Nothing when no snippet holds the text.
    std::optional<SnippetPlace> findNext(const SlotStore& store, const TextColumns& columns);

private:
    QString snippetText(const SlotStore& store, const TextColumns& columns, int note,
                        int column) const;

    QString query_;
    QString folded_;
    int note_ = 0;
    int column_ = 0;
    qsizetype from_ = 0;
};

}  // namespace store
