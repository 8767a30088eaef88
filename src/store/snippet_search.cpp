// SPDX-License-Identifier: MIT
#include "store/snippet_search.h"

#include <QChar>

namespace store {

namespace {

constexpr int kNoteCount = 5;
constexpr int kSnippetCount = kNoteCount * kColumnCount;

// The half-width katakana voiced and semi-voiced sound marks stand after the
// kana they belong to, as combining marks do, though Unicode does not count
// them as marks: "ｶﾞ" is one character, "ガ".
bool joinsTheCharacterBefore(char32_t c) {
    return c == 0xFF9E || c == 0xFF9F || QChar::isMark(c);
}

char32_t codePointAt(QStringView text, qsizetype at, qsizetype& units) {
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[at + 1]);
    }
    units = 1;
    return c.unicode();
}

// Characters whose folded form is themselves, told without a table: the
// Japanese punctuation, kana and the common ideographs have no case and,
// when nothing is composed with them, no other form.
bool foldsToItself(char32_t c) {
    const bool japanese = (c >= 0x3001 && c <= 0x303F) || (c >= 0x3041 && c <= 0x3096) ||
                          (c >= 0x30A1 && c <= 0x30FA) || (c >= 0x4E00 && c <= 0x9FFF);
    return japanese && QChar::decompositionTag(c) == QChar::NoDecomposition;
}

// Runs `piece(start, end, folded)` for each character of `text` with the
// marks that follow it, [start, end) in the text, in order, until it returns
// false.
template <typename Piece>
void foldPieces(QStringView text, Piece piece) {
    QString slow;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype start = i;
        qsizetype units = 1;
        const char32_t first = codePointAt(text, i, units);
        i += units;
        while (i < text.size() && joinsTheCharacterBefore(codePointAt(text, i, units))) i += units;
        const bool alone = i - start == 1;
        // The full-width forms of ASCII (U+FF01 to U+FF5E) are ASCII in NFKC.
        const char32_t ascii = first >= 0xFF01 && first <= 0xFF5E ? first - 0xFEE0 : first;
        if (alone && ascii < 0x80) {
            const QChar lower =
                QChar(char16_t(ascii >= 'A' && ascii <= 'Z' ? ascii + 0x20 : ascii));
            if (!piece(start, i, QStringView(&lower, 1)))
                return;
            continue;
        }
        if (alone && foldsToItself(first)) {
            if (!piece(start, i, text.sliced(start, 1)))
                return;
            continue;
        }
        // Case folding can undo a composition (and NFKC composes again).
        slow = text.sliced(start, i - start)
                   .toString()
                   .normalized(QString::NormalizationForm_KC)
                   .toCaseFolded()
                   .normalized(QString::NormalizationForm_KC);
        if (!piece(start, i, QStringView(slow)))
            return;
    }
}

// The folded form of `text`, and where in it the first character at or
// after `from` (units of the text) begins.
QString foldFrom(QStringView text, qsizetype from, qsizetype& foldedFrom) {
    QString folded;
    folded.reserve(text.size());
    foldedFrom = -1;
    foldPieces(text, [&](qsizetype start, qsizetype, QStringView piece) {
        if (foldedFrom < 0 && start >= from)
            foldedFrom = folded.size();
        folded += piece;
        return true;
    });
    if (foldedFrom < 0)
        foldedFrom = folded.size();
    return folded;
}

}  // namespace

QString foldedForFinding(QStringView text) {
    qsizetype unused = 0;
    return foldFrom(text, 0, unused);
}

TextRange originalOfFolded(QStringView text, qsizetype start, qsizetype length) {
    TextRange range{text.size(), 0};
    qsizetype folded = 0;
    bool begun = false;
    foldPieces(text, [&](qsizetype from, qsizetype to, QStringView piece) {
        const qsizetype pieceEnd = folded + piece.size();
        if (!begun && pieceEnd > start) {
            begun = true;
            range.start = from;
        }
        if (begun)
            range.length = to - range.start;
        folded = pieceEnd;
        return folded < start + length;
    });
    return range;
}

std::optional<TextRange> findInText(const QString& text, const QString& query, qsizetype from) {
    const QString wanted = foldedForFinding(query);
    if (wanted.isEmpty())
        return std::nullopt;
    qsizetype foldedFrom = 0;
    const QString folded = foldFrom(text, from, foldedFrom);
    const qsizetype at = folded.indexOf(wanted, foldedFrom);
    if (at < 0)
        return std::nullopt;
    return originalOfFolded(text, at, wanted.size());
}

void SnippetSearch::lookFor(const QString& query, int noteShown) {
    query_ = query;
    folded_ = foldedForFinding(query);
    note_ = noteShown;
    column_ = 0;
    from_ = 0;
}

QString SnippetSearch::snippetText(const SlotStore& store, const TextColumns& columns, int note,
                                   int column) const {
    if (note == store.note())
        return columns.columnText(column);
    return store.text(store.slotIndex(note, column));
}

int SnippetSearch::snippetsHolding(const SlotStore& store, const TextColumns& columns) const {
    if (folded_.isEmpty())
        return 0;
    int holding = 0;
    for (int note = 0; note < kNoteCount; ++note)
        for (int column = 0; column < kColumnCount; ++column)
            if (foldedForFinding(snippetText(store, columns, note, column)).contains(folded_))
                ++holding;
    return holding;
}

std::optional<SnippetPlace> SnippetSearch::findNext(const SlotStore& store,
                                                    const TextColumns& columns) {
    if (folded_.isEmpty())
        return std::nullopt;
    // Each snippet once from where the search stands, then the first one
    // again from its start, for what lies before that place.
    for (int step = 0; step <= kSnippetCount; ++step) {
        const int snippet = (note_ * kColumnCount + column_ + step) % kSnippetCount;
        const int note = snippet / kColumnCount;
        const int column = snippet % kColumnCount;
        const qsizetype from = step == 0 ? from_ : 0;
        if (const auto found =
                findInText(snippetText(store, columns, note, column), query_, from)) {
            note_ = note;
            column_ = column;
            from_ = found->start + found->length;
            return SnippetPlace{note, column, *found};
        }
    }
    return std::nullopt;
}

}  // namespace store
