// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textfile/ascii_runs.h"
#include "textfile/cp932_tables.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Code page 932 read 64 bytes at a time. In text where Japanese and ASCII
// alternate every few characters, a loop that asks of each byte whether it
// starts a pair guesses wrong at every change; here the places where the
// characters start are found for a whole block at once, as bit masks, and
// each character is then read through one table with no test of its kind.
//
// A byte is a pair opener when it is a lead byte, a trail byte follows it
// and it starts a character; the byte after an opener is its trail byte, and
// every other byte starts a character. A block starts where a character
// starts, so in each run of lead bytes that have a trail byte after them the
// first starts a character, the second is its trail, the third starts the
// next and so on: the openers are every other byte of each run from its
// first, which a carry through the run finds for all runs of a block at once.
//
// The memo file's escape \h\f (bytes 5C 68 5C 66 where the 5C starts a
// character) reads as CR LF when the caller asks for it.
namespace cp932::byte_blocks {

inline constexpr std::size_t kBlockBytes = 64;
// Converting a block reads up to 131 bytes from its start and writes up to
// 130 units from where its text goes: a block starts only while this many
// bytes are left, so that the room made for a unit a byte holds them.
inline constexpr std::size_t kBytesLeftForABlock = 2 * kBlockBytes + 4;
// Blocks are read in groups of four, a byte for each of their places.
inline constexpr std::size_t kGroup = 4;
static_assert(kGroup * kBlockBytes <= 256);
inline constexpr std::size_t kBytesLeftForAGroup = (kGroup - 1) * kBlockBytes + kBytesLeftForABlock;

// The lead and trail byte ranges the masks test, checked against the table.
constexpr bool isLeadByteRange(unsigned b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool isTrailByteRange(unsigned b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
// Every lead byte of the table, and no other byte, is in the lead ranges;
// after each lead byte exactly the bytes of the trail ranges make a pair
// (the table's 0 for "no pair" is nowhere else).
constexpr bool rangesAreTheTables() {
    for (unsigned b = 0; b < 256; ++b) {
        if ((kLeadRow[b] != 0) != isLeadByteRange(b))
            return false;
        if (kLeadRow[b] == 0)
            continue;
        for (unsigned t = 0; t < 256; ++t)
            if ((kPairs[kLeadRow[b] - 1][t] != 0) != isTrailByteRange(t))
                return false;
    }
    return true;
}
static_assert(rangesAreTheTables());

// What each place that gives a unit reads through the table: b0 | b1 << 8,
// its byte and the byte after it, for a pair opener and the first two bytes
// of an escape; its byte alone for every other place.
inline constexpr std::uint16_t kEscapeFirst = '\\' | 'h' << 8;
inline constexpr std::uint16_t kEscapeSecond = 'h' | '\\' << 8;

// The unit of each such index: a pair's character, a single byte's
// character (U+30FB for a lead byte before a byte that is no trail byte),
// CR and LF for the escape's two. The escape's indices are free: a byte that
// is no lead byte is otherwise read alone.
constexpr std::array<char16_t, 0x10000> makeUnitTable() {
    std::array<char16_t, 0x10000> t{};
    for (unsigned b0 = 0; b0 < 256; ++b0) {
        t[b0] = kSingleByte[b0];
        if (kLeadRow[b0] != 0)
            for (unsigned b1 = 1; b1 < 256; ++b1)
                t[b0 | b1 << 8] = kPairs[kLeadRow[b0] - 1][b1];  // 0 where never read
    }
    t[kEscapeFirst] = u'\r';
    t[kEscapeSecond] = u'\n';
    return t;
}
inline constexpr std::array<char16_t, 0x10000> kUnits = makeUnitTable();
static_assert(kLeadRow['\\'] == 0 && kLeadRow['h'] == 0);

// The places of the set bits of each byte value, lowest first, a byte each,
// and how many there are: the places of a block's units are gathered eight
// bits at a time, with no loop from bit to bit.
struct BitPlaces {
    std::array<std::uint64_t, 256> places{};
    std::array<std::uint8_t, 256> count{};
};
constexpr BitPlaces makeBitPlaces() {
    BitPlaces t;
    for (unsigned m = 0; m < 256; ++m) {
        unsigned n = 0;
        for (unsigned bit = 0; bit < 8; ++bit)
            if (m >> bit & 1)
                t.places[m] |= std::uint64_t(bit) << (8 * n++);
        t.count[m] = std::uint8_t(n);
    }
    return t;
}
inline constexpr BitPlaces kBitPlaces = makeBitPlaces();

// Bit i of each mask: byte i of the 64 at `p`, which has 3 bytes after them.
struct ByteMasks {
    std::uint64_t leadBeforeTrail;  // a lead byte, and a trail byte after it
    std::uint64_t escapeBytes;      // 5C 68 5C 66 from here
};

// The same masks byte by byte, where the machine has no vectors the code
// knows.
inline bool anyAbove7FPlain(const unsigned char* p) {
    unsigned char any = 0;
    for (std::size_t i = 0; i < kBlockBytes; ++i) any |= p[i];
    return any > 0x7F;
}
inline std::uint64_t escapeBytesPlain(const unsigned char* p) {
    std::uint64_t m = 0;
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        if (p[i] == '\\' && p[i + 1] == 'h' && p[i + 2] == '\\' && p[i + 3] == 'f')
            m |= std::uint64_t(1) << i;
    return m;
}
template <bool Escape>
inline ByteMasks byteMasksPlain(const unsigned char* p) {
    ByteMasks m{0, Escape ? escapeBytesPlain(p) : 0};
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        if (isLeadByteRange(p[i]) && isTrailByteRange(p[i + 1]))
            m.leadBeforeTrail |= std::uint64_t(1) << i;
    return m;
}
inline void placeIndicesPlain(const unsigned char* p, std::uint64_t pairs, std::uint16_t* index) {
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        index[i] = std::uint16_t(p[i] | (pairs >> i & 1 ? p[i + 1] << 8 : 0));
}

#if defined(__SSE2__)
namespace sse2 {
inline __m128i load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline std::uint64_t bits(__m128i v) {
    return std::uint64_t(std::uint16_t(_mm_movemask_epi8(v)));
}
// Each byte in [lo, hi]: moved so that lo is the least signed byte, then one
// signed comparison.
inline __m128i inRange(__m128i v, unsigned char lo, unsigned char hi) {
    const __m128i moved = _mm_sub_epi8(v, _mm_set1_epi8(char(lo + 0x80)));
    return _mm_cmplt_epi8(moved, _mm_set1_epi8(char(hi - lo + 1 - 0x80)));
}
inline __m128i isLead(__m128i v) {
    return _mm_or_si128(inRange(v, 0x81, 0x9F), inRange(v, 0xE0, 0xFC));
}
inline __m128i isTrail(__m128i v) {
    return _mm_or_si128(inRange(v, 0x40, 0x7E), inRange(v, 0x80, 0xFC));
}
inline __m128i equals(__m128i v, char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(c));
}
// Bytes 0 to 15 of 16 bits: FF where the bit is set.
inline __m128i bytesOf(unsigned bits16) {
    __m128i x = _mm_cvtsi32_si128(int(bits16));
    x = _mm_unpacklo_epi8(x, x);
    x = _mm_unpacklo_epi16(x, x);
    x = _mm_unpacklo_epi32(x, x);  // bits 0-7 in bytes 0-7, bits 8-15 in bytes 8-15
    const __m128i bit = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
    return _mm_cmpeq_epi8(_mm_and_si128(x, bit), bit);
}
inline __m128i escapeBytes(const unsigned char* p) {
    return _mm_and_si128(_mm_and_si128(equals(load(p), '\\'), equals(load(p + 1), 'h')),
                         _mm_and_si128(equals(load(p + 2), '\\'), equals(load(p + 3), 'f')));
}
}  // namespace sse2
#endif

inline bool anyAbove7F(const unsigned char* p) {
#if defined(__SSE2__)
    const __m128i any = _mm_or_si128(_mm_or_si128(sse2::load(p), sse2::load(p + 16)),
                                     _mm_or_si128(sse2::load(p + 32), sse2::load(p + 48)));
    return _mm_movemask_epi8(any) != 0;
#else
    return anyAbove7FPlain(p);
#endif
}

inline bool anyBackslash(const unsigned char* p) {
#if defined(__SSE2__)
    const __m128i b = _mm_set1_epi8('\\');
    const __m128i any = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(sse2::load(p), b), _mm_cmpeq_epi8(sse2::load(p + 16), b)),
        _mm_or_si128(_mm_cmpeq_epi8(sse2::load(p + 32), b), _mm_cmpeq_epi8(sse2::load(p + 48), b)));
    return _mm_movemask_epi8(any) != 0;
#else
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        if (p[i] == '\\')
            return true;
    return false;
#endif
}

inline std::uint64_t escapeBytes(const unsigned char* p) {
#if defined(__SSE2__)
    std::uint64_t m = 0;
    for (std::size_t k = 0; k < kBlockBytes; k += 16)
        m |= sse2::bits(sse2::escapeBytes(p + k)) << k;
    return m;
#else
    return escapeBytesPlain(p);
#endif
}

template <bool Escape>
inline ByteMasks byteMasks(const unsigned char* p) {
#if defined(__SSE2__)
    ByteMasks m{0, 0};
    for (std::size_t k = 0; k < kBlockBytes; k += 16) {
        const __m128i lead = sse2::isLead(sse2::load(p + k));
        const __m128i trail = sse2::isTrail(sse2::load(p + k + 1));
        m.leadBeforeTrail |= sse2::bits(_mm_and_si128(lead, trail)) << k;
        if constexpr (Escape)
            m.escapeBytes |= sse2::bits(sse2::escapeBytes(p + k)) << k;
    }
    return m;
#else
    return byteMasksPlain<Escape>(p);
#endif
}

// The index of each of the 64 places at `p` into kUnits: its byte, and the
// byte after it where `pairs` has its bit.
inline void placeIndices(const unsigned char* p, std::uint64_t pairs, std::uint16_t* index) {
#if defined(__SSE2__)
    for (std::size_t k = 0; k < kBlockBytes; k += 16) {
        const __m128i first = sse2::load(p + k);
        const __m128i second =
            _mm_and_si128(sse2::load(p + k + 1), sse2::bytesOf(unsigned(pairs >> k) & 0xFFFF));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + k), _mm_unpacklo_epi8(first, second));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(index + k + 8),
                         _mm_unpackhi_epi8(first, second));
    }
#else
    placeIndicesPlain(p, pairs, index);
#endif
}

// The pair openers of a block, from its lead bytes before a trail byte,
// where its byte 0 starts a character or belongs to the block before.
constexpr std::uint64_t pairOpeners(std::uint64_t leadBeforeTrail) {
    constexpr std::uint64_t kEven = 0x5555555555555555u;
    const std::uint64_t l = leadBeforeTrail;
    const std::uint64_t runStarts = l & ~(l << 1);
    // Adding a run's first bit carries through the whole run and clears it:
    // what the sum clears are the runs that start at an even place.
    const std::uint64_t evenRuns = l & ~(l + (runStarts & kEven));
    const std::uint64_t oddRuns = l & ~evenRuns;
    return (evenRuns & kEven) | (oddRuns & ~kEven);
}

// What the last character of a block leaves to the next, whose first bytes
// it takes: the trail byte of a pair, the rest of an escape.
struct Carry {
    std::uint64_t taken = 0;     // the first bytes, as bits 0 to 2
    std::uint64_t lineFeed = 0;  // 1 when byte 0 is the h that gives the escape's LF
};

// The bits of the next block's bytes that the escapes of a block take, and
// its LF, from the escapes' bits 61 to 63.
constexpr Carry carryOf(std::uint64_t escapes, std::uint64_t openers) {
    const std::uint64_t tail = escapes >> 61;  // an escape at 61, 62 or 63
    return {(openers >> 63) | (tail & 1) | (tail >> 1 & 1) * 3 | (tail >> 2) * 7, tail >> 2};
}

// Where the characters of a block start and what each reads.
struct BlockPlaces {
    std::uint64_t units;  // each place that gives a unit
    std::uint64_t pairs;  // each of them that reads its byte and the next
};

// The places of a block, with what the block before left to it; sets what
// this one leaves to the next.
template <bool Escape>
constexpr BlockPlaces blockPlaces(const ByteMasks& m, Carry& carry) {
    const std::uint64_t openers = pairOpeners(m.leadBeforeTrail & ~carry.taken);
    const std::uint64_t starts = ~(openers << 1) & ~carry.taken;
    const std::uint64_t escapes = Escape ? m.escapeBytes & starts : 0;
    const BlockPlaces places{(starts & ~(escapes << 2 | escapes << 3)) | carry.lineFeed,
                             openers | escapes | escapes << 1 | carry.lineFeed};
    carry = carryOf(escapes, openers);
    return places;
}

// The sixty-four bytes at `in` as units at `out`.
inline void widen64(const unsigned char* in, char16_t* out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (std::size_t k = 0; k < kBlockBytes; k += 16) {
        const __m128i v = sse2::load(in + k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(v, zero));
    }
#else
    for (std::size_t k = 0; k < kBlockBytes; k += ascii_runs::kStep)
        ascii_runs::copyWidened(in + k, out + k);
#endif
}

// A block of ASCII: every byte is itself but for the escapes and what the
// block before took. The first escape is written with no branch, as if there
// were one: where there is none, the units written past the block are
// written over by what comes next.
template <bool Escape>
inline void decodeAsciiBlock(const unsigned char* in, char16_t*& out, Carry& carry) {
    const std::size_t taken = std::size_t(std::countr_one(carry.taken));
    if constexpr (!Escape) {
        // Byte 0 may be the trail byte of a pair the block before ended with.
        widen64(in + taken, out);
        out += kBlockBytes - taken;
        carry = Carry{};
        return;
    }
    out[0] = u'\n';  // the escape's LF, or written over now
    widen64(in + taken, out + carry.lineFeed);
    if (!anyBackslash(in)) {
        out += kBlockBytes - taken + carry.lineFeed;
        carry = Carry{};
        return;
    }
    // Where byte i goes, before the escapes: out + i + shift, shift <= 1.
    const std::ptrdiff_t shift = std::ptrdiff_t(carry.lineFeed) - std::ptrdiff_t(taken);
    const std::uint64_t escapes = escapeBytes(in) & ~carry.taken;
    std::uint64_t rest = escapes;
    std::ptrdiff_t saved = 0;  // the units the escapes before have saved
    do {
        const std::ptrdiff_t at = std::countr_zero(rest);  // 64 when there is none
        char16_t* const to = out + at + shift - saved;
        to[0] = u'\r';
        to[1] = u'\n';
        widen64(in + at + 4, to + 2);
        saved += 2;
        rest &= rest - 1;
    } while (rest != 0);
    // The units the block gives: a unit a byte but for what the block before
    // took (its LF given here) and the last two bytes of each escape; of an
    // escape at 61, 62 or 63 one or both of those are the next block's.
    const std::uint64_t tail = escapes >> 61;
    const std::size_t notOwn = std::size_t(tail & 1) + (tail > 1 ? 2 : 0);
    const std::size_t escaped = escapes != 0 ? std::size_t(saved) : 0;  // two an escape
    out += kBlockBytes - taken + carry.lineFeed - escaped + notOwn;
    carry = carryOf(escapes, 0);
}

// Decodes the group of blocks at `in` into `out`; gives the units written.
// The places of the group, block b's at 64 b on, are read in one loop: its
// end is the one branch the machine cannot guess. Not inlined: in the loop
// around it the group's many values would push that loop's own out of the
// registers.
template <bool Escape>
[[gnu::noinline]] std::size_t decodeGroup(const unsigned char* in, char16_t* out, Carry& carry) {
    std::uint16_t index[kGroup * kBlockBytes];
    unsigned char places[kGroup * kBlockBytes + 8];
    std::size_t count = 0;
    for (std::size_t b = 0; b < kGroup; ++b) {
        const unsigned char* const block = in + b * kBlockBytes;
        const BlockPlaces found = blockPlaces<Escape>(byteMasks<Escape>(block), carry);
        placeIndices(block, found.pairs, index + b * kBlockBytes);
        for (std::size_t k = 0; k < kBlockBytes; k += 8) {
            const unsigned bits = unsigned(found.units >> k) & 0xFF;
            const std::uint64_t at =
                kBitPlaces.places[bits] + 0x0101010101010101u * (b * kBlockBytes + k);
            std::memcpy(places + count, &at, sizeof at);
            count += kBitPlaces.count[bits];
        }
    }
    // Four at a time: the last, up to three places past the count, read the
    // place 0 written here and give units that what comes next writes over.
    std::memset(places + count, 0, 8);
    const char16_t* const units = kUnits.data();
    for (std::size_t i = 0; i < count; i += 4) {
        out[i] = units[index[places[i]]];
        out[i + 1] = units[index[places[i + 1]]];
        out[i + 2] = units[index[places[i + 2]]];
        out[i + 3] = units[index[places[i + 3]]];
    }
    return count;
}

// Decodes from `from` while enough bytes are left for the blocks, into `to`,
// which has room for a unit a byte; moves both on. With `Escape`, \h\f
// where it starts a character reads as CR LF.
template <bool Escape>
inline void decodeBlocks(const unsigned char*& from, const unsigned char* end, char16_t*& to) {
    // Local copies: a byte read could otherwise be the caller's pointer,
    // which would then be stored again before every read.
    const unsigned char* in = from;
    char16_t* out = to;
    // The blocks follow each other 64 bytes apart whatever they hold, so
    // that reading the next need not wait for the masks of this one.
    Carry carry;
    while (std::size_t(end - in) >= kBytesLeftForAGroup) {
        if (!anyAbove7F(in)) {
            decodeAsciiBlock<Escape>(in, out, carry);
            in += kBlockBytes;
        } else {
            out += decodeGroup<Escape>(in, out, carry);
            in += kGroup * kBlockBytes;
        }
    }
    // The next character starts after what the last block took.
    if (carry.lineFeed != 0)
        *out++ = u'\n';
    in += std::countr_one(carry.taken);
    from = in;
    to = out;
}

}  // namespace cp932::byte_blocks
