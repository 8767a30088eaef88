// SPDX-License-Identifier: MIT
#include "memofile/characters_not_kept.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/worker_threads.h"
#include "memofile/memo_line_codec.h"
#include "textfile/codec.h"

namespace memofile {

namespace {

// For each UTF-16 unit, 1 where code page 932 does not write it as bytes
// that read back as the same unit, and for every surrogate (a pair, or one
// alone, is written as "?"); made once, from the codec itself, so that it
// always says what a save does. A byte a unit, not a bit: a block of units
// is then looked up with one load each and no shifts.
const std::array<unsigned char, 0x10000>& unitsNotKept() {
    static const std::unique_ptr<std::array<unsigned char, 0x10000>> notKept = [] {
        auto units = std::make_unique<std::array<unsigned char, 0x10000>>();
        const TextCodec& codec = cp932Codec();
        for (char32_t u = 0; u < 0x10000; ++u) {
            const QChar unit{char16_t(u)};
            bool kept = false;
            if (!QChar::isSurrogate(u)) {
                const QString back = codec.decode(codec.encode(QStringView(&unit, 1)));
                kept = back.size() == 1 && back[0] == unit;
            }
            (*units)[u] = kept ? 0 : 1;
        }
        return units;
    }();
    return *notKept;
}

// What one stretch of a text holds: how many characters not kept and where
// the first of them starts (-1: none).
struct Found {
    qsizetype count = 0;
    qsizetype first = -1;
    bool breaksOtherwise = false;  // breaksReadOtherwise, when asked
};

// Whether a line break read back from the file would differ from the text's
// in `units[from, to)` of a text of `size` units: a lone CR (the file's lines
// end at it, and it reads back as CR LF) or the file's escape for a line
// break typed as it stands. What starts in the stretch is looked at to its end.
bool breaksReadOtherwise(const char16_t* units, qsizetype from, qsizetype to, qsizetype size) {
    for (qsizetype i = from; i < to; ++i) {
        const char16_t u = units[i];
        if (u == u'\r') {
            if (i + 1 == size || units[i + 1] != u'\n')
                return true;
        } else if (u == u'\\') {
            if (i + 3 < size && units[i + 1] == u'h' && units[i + 2] == u'\\' &&
                units[i + 3] == u'f')
                return true;
        }
    }
    return false;
}

// Units are looked at in blocks of this many: a block of kept units, most
// of any text, costs one load a unit and one branch, and the test for a line
// break that reads back otherwise a few vector steps.
constexpr qsizetype kBlock = 16;

// Eight units as one vector of the compiler's own (SSE2 on x86-64, NEON on
// ARM, words where the machine has no vectors), and the result of comparing two.
using Units8 = std::uint16_t __attribute__((vector_size(16)));
using Mask8 = std::int16_t __attribute__((vector_size(16)));

Units8 load8(const char16_t* p) {
    Units8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr Units8 splat(char16_t u) {
    return Units8{u, u, u, u, u, u, u, u};
}

// Whether the block at `p`, with the unit after it, may hold a line break
// that reads back otherwise: a CR without an LF after it, or a backslash
// followed by "h". Where it is false, breaksReadOtherwise finds none in the
// block; where it is true, breaksReadOtherwise says.
bool mayBreakOtherwise(const char16_t* p) {
    Mask8 flags{};
    for (qsizetype k = 0; k < kBlock; k += 8) {
        const Units8 here = load8(p + k);
        const Units8 next = load8(p + k + 1);
        flags |= ((here == splat(u'\r')) & (next != splat(u'\n'))) |
                 ((here == splat(u'\\')) & (next == splat(u'h')));
    }
    std::uint64_t words[2];
    std::memcpy(words, &flags, sizeof words);
    return (words[0] | words[1]) != 0;
}

// The characters not kept of `units[from, to)` of a text of `size` units,
// which starts and ends where a character does; with `breaksToo`, whether a
// line break in it reads back otherwise too.
Found findNotKept(const char16_t* units, qsizetype from, qsizetype to, qsizetype size,
                  bool breaksToo) {
    const std::array<unsigned char, 0x10000>& notKept = unitsNotKept();
    Found found;
    bool lookForBreaks = breaksToo;  // until one is found
    qsizetype i = from;
    while (i < to) {
        const qsizetype stop = std::min(to, i + kBlock);
        const bool whole = stop - i == kBlock;
        if (lookForBreaks && (!whole || stop == size || mayBreakOtherwise(units + i)) &&
            breaksReadOtherwise(units, i, stop, size)) {
            found.breaksOtherwise = true;
            lookForBreaks = false;
        }
        if (whole) {
            unsigned any = 0;
            for (qsizetype k = 0; k < kBlock; ++k) any |= notKept[units[i + k]];
            if (any == 0) {
                i = stop;
                continue;
            }
        }
        // The block that holds one, or what is left, unit by unit. A pair
        // that starts at its end is passed whole: its low half is no CR and
        // no backslash.
        while (i < stop) {
            const char16_t u = units[i];
            if (notKept[u] == 0) {
                ++i;
                continue;
            }
            if (found.count++ == 0)
                found.first = i;
            i += QChar::isHighSurrogate(u) && i + 1 < to && QChar::isLowSurrogate(units[i + 1]) ? 2
                                                                                                : 1;
        }
    }
    return found;
}

// Texts of at least this many units in all (a pass over them takes a tenth
// of a millisecond or more) are looked through in pieces side by side, on
// the worker threads and here; a piece holds at least kLeastPieceUnits
// units, of one text or of several after each other.
constexpr qsizetype kLeastUnitsOnThreads = 128 * 1024;
constexpr qsizetype kLeastPieceUnits = 32 * 1024;

// A stretch of one of the texts, which starts and ends where a character does.
struct Stretch {
    std::size_t text;
    qsizetype from, to;
};
using Piece = std::vector<Stretch>;

std::vector<Piece> piecesOf(const QList<QStringView>& texts, qsizetype pieceUnits) {
    std::vector<Piece> pieces(1);
    qsizetype units = 0;  // in the last piece
    for (std::size_t t = 0; t < std::size_t(texts.size()); ++t) {
        const QStringView text = texts[qsizetype(t)];
        for (qsizetype from = 0; from < text.size();) {
            qsizetype to = std::min(text.size(), from + pieceUnits - units);
            // A stretch never ends between the two units of a surrogate pair.
            while (to < text.size() && text[to - 1].isHighSurrogate()) ++to;
            pieces.back().push_back({t, from, to});
            units += to - from;
            if (units >= pieceUnits) {
                pieces.emplace_back();
                units = 0;
            }
            from = to;
        }
    }
    return pieces;
}

std::vector<Found> findNotKept(const QList<QStringView>& texts, const Piece& piece,
                               bool breaksToo) {
    std::vector<Found> found;
    for (const Stretch& s : piece) {
        const QStringView text = texts[qsizetype(s.text)];
        const auto* units = reinterpret_cast<const char16_t*>(text.utf16());
        found.push_back(findNotKept(units, s.from, s.to, text.size(), breaksToo));
    }
    return found;
}

}  // namespace

std::vector<bool> addCharactersNotKept(const QList<QStringView>& texts, CharactersNotKept& found,
                                       std::vector<bool>* readOtherwise) {
    qsizetype units = 0;
    for (QStringView text : texts) units += text.size();
    const auto threads = qsizetype(workers::count()) + 1;
    const std::vector<Piece> pieces =
        piecesOf(texts, threads == 1 || units < kLeastUnitsOnThreads
                            ? std::max<qsizetype>(1, units)
                            : std::max(kLeastPieceUnits, units / threads + 1));
    std::vector<std::vector<Found>> inPieces(pieces.size());
    workers::Pieces looking(pieces.size(), [&](std::size_t p) {
        inPieces[p] = findNotKept(texts, pieces[p], readOtherwise != nullptr);
    });
    // One piece is looked through here; of more, the workers take what they
    // can, and this thread the rest as it comes to them.
    if (pieces.size() > 1)
        looking.handOut(pieces.size());
    std::vector<bool> holdsAny(std::size_t(texts.size()), false);
    if (readOtherwise)
        readOtherwise->assign(std::size_t(texts.size()), false);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        looking.await(p);
        const std::vector<Found>& inPiece = inPieces[p];
        for (std::size_t i = 0; i < inPiece.size(); ++i) {
            const Found& f = inPiece[i];
            const Stretch& where = pieces[p][i];
            if (readOtherwise && (f.count > 0 || f.breaksOtherwise))
                (*readOtherwise)[where.text] = true;
            if (f.count == 0)
                continue;
            holdsAny[where.text] = true;
            if (found.count == 0) {
                const QStringView text = texts[qsizetype(where.text)];
                const qsizetype at = f.first;
                const bool pair = text[at].isHighSurrogate() && at + 1 < text.size() &&
                                  text[at + 1].isLowSurrogate();
                found.first = text.sliced(at, pair ? 2 : 1).toString();
            }
            found.count += f.count;
        }
    }
    return holdsAny;
}

void addCharactersNotKept(QStringView text, CharactersNotKept& found) {
    addCharactersNotKept(QList<QStringView>{text}, found);
}

// Most texts read back exactly: only those that need it go through the file's
// bytes.
QString memoTextAsReadBack(const QString& text, bool readsOtherwise) {
    if (!readsOtherwise)
        return text;
    const TextCodec& codec = memoLineCodec();
    return codec.decode(codec.encode(text));
}

}  // namespace memofile
