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

// UTF-16 written as code page 932 in blocks: 64 units of ASCII at a time as
// vectors, any other text 16 units at a time through the table with no test
// of each unit but its length. What a block cannot do in that way (a
// surrogate, a CR the memo file escapes without an LF after it) it leaves
// to the caller's unit by unit steps, with one test for the whole block.
//
// The memo file's escape: CR LF is written as \h\f. In a block through the
// table the CR reads \h from the memo's table and the LF \f; a block with a
// CR or an LF that is not one of such a pair is left to the caller.
namespace cp932::unit_blocks {

inline constexpr std::size_t kAsciiBlock = 64;
inline constexpr std::size_t kTableBlock = 16;
// A block reads up to 130 units from its start and writes up to 196 bytes
// from where its bytes go: a block starts only while this many units are
// left, so that the room of two bytes a unit holds them.
inline constexpr std::size_t kUnitsLeftForABlock = 2 * kAsciiBlock + 4;

inline constexpr std::uint16_t kEscapeFirst = '\\' | 'h' << 8;   // bytes 5C 68
inline constexpr std::uint16_t kEscapeSecond = '\\' | 'f' << 8;  // bytes 5C 66

// The memo file's table: the code page's, but for the two halves of the
// escape.
constexpr std::array<std::uint16_t, 0x10000> makeEscapingTable() {
    std::array<std::uint16_t, 0x10000> t{};
    for (std::size_t u = 0; u < t.size(); ++u) t[u] = kWritten[u];
    t[u'\r'] = kEscapeFirst;
    t[u'\n'] = kEscapeSecond;
    return t;
}
inline constexpr std::array<std::uint16_t, 0x10000> kEscapingWritten = makeEscapingTable();

// The bytes of a table entry at `out`, both whatever its length: the room
// of two bytes a unit holds them, and the next character writes over a
// second byte that is not its own.
inline char* put(std::uint16_t bytes, char* out) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &bytes, 2);
    } else {
        out[0] = char(bytes & 0xFF);
        out[1] = char(bytes >> 8);
    }
    return out + (bytes > 0xFF ? 2 : 1);
}

// The bytes of a block's sixteen table entries, all looked up before the
// first is written (a look-up after a write through `out`, which could be
// anywhere, would wait for it), each at its place: the places are summed
// apart from `out`, which moves once.
inline char* putAll(const std::uint16_t (&bytes)[kTableBlock], char* out) {
    std::size_t at[kTableBlock + 1];
    at[0] = 0;
    for (std::size_t i = 0; i < kTableBlock; ++i) at[i + 1] = at[i] + (bytes[i] > 0xFF ? 2 : 1);
    for (std::size_t i = 0; i < kTableBlock; ++i) put(bytes[i], out + at[i]);
    return out + at[kTableBlock];
}

inline std::size_t bitCount(std::uint64_t m) {
#if defined(__POPCNT__)
    return std::size_t(std::popcount(m));
#else
    m = m - ((m >> 1) & 0x5555555555555555u);
    m = (m & 0x3333333333333333u) + ((m >> 2) & 0x3333333333333333u);
    m = (m + (m >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return std::size_t((m * 0x0101010101010101u) >> 56);
#endif
}

#if defined(__SSE2__)
namespace sse2 {
inline __m128i load(const char16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline __m128i equals(__m128i v, char16_t u) {
    return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(u)));
}
// Bit i: unit i of the 16 units of `low` and `high` is flagged (FFFF).
inline std::uint64_t bits(__m128i low, __m128i high) {
    return std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_packs_epi16(low, high))));
}
}  // namespace sse2
#endif

// The 64 units at `in`: whether all are ASCII; the CRs among them; those
// with an LF after them.
struct AsciiMasks {
    bool ascii;
    std::uint64_t cr;
    std::uint64_t crBeforeLf;
};
template <bool Escape>
inline AsciiMasks asciiMasks(const char16_t* in) {
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    for (std::size_t k = 0; k < kAsciiBlock; k += 8) any = _mm_or_si128(any, sse2::load(in + k));
    const bool ascii =
        _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, _mm_set1_epi16(short(0xFF80))),
                                          _mm_setzero_si128())) == 0xFFFF;
    if (!Escape || !ascii)
        return {ascii, 0, 0};
    std::uint64_t cr = 0, lfAfter = 0;
    for (std::size_t k = 0; k < kAsciiBlock; k += 16) {
        cr |= sse2::bits(sse2::equals(sse2::load(in + k), u'\r'),
                         sse2::equals(sse2::load(in + k + 8), u'\r'))
              << k;
        lfAfter |= sse2::bits(sse2::equals(sse2::load(in + k + 1), u'\n'),
                              sse2::equals(sse2::load(in + k + 9), u'\n'))
                   << k;
    }
    return {true, cr, cr & lfAfter};
#else
    AsciiMasks m{true, 0, 0};
    for (std::size_t i = 0; i < kAsciiBlock; ++i) {
        if (in[i] > 0x7F)
            m.ascii = false;
        if (Escape && in[i] == u'\r')
            m.cr |= std::uint64_t(1) << i;
        if (Escape && in[i] == u'\r' && in[i + 1] == u'\n')
            m.crBeforeLf |= std::uint64_t(1) << i;
    }
    return m;
#endif
}

// The 64 units at `in` as bytes at `out`, each below 0x80.
inline void narrow64(const char16_t* in, char* out) {
#if defined(__SSE2__)
    for (std::size_t k = 0; k < kAsciiBlock; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_packus_epi16(sse2::load(in + k), sse2::load(in + k + 8)));
#else
    for (std::size_t k = 0; k < kAsciiBlock; k += ascii_runs::kStep)
        ascii_runs::copyNarrowed(in + k, out + k);
#endif
}

// A block of 64 units of ASCII, each CR in it before an LF: whether it is
// one. `skip` is 1 when its unit 0 is the LF after the last CR of the block
// before, which wrote the escape for both, and is set so for the next. The
// first escape is written with no branch, as if there were one: where there
// is none, the bytes written past the block are written over by what comes
// next.
template <bool Escape>
inline bool encodeAsciiBlock(const char16_t* in, char*& out, std::size_t& skip) {
    const AsciiMasks m = asciiMasks<Escape>(in);
    if (!m.ascii || m.cr != m.crBeforeLf)
        return false;
    if constexpr (!Escape) {
        narrow64(in, out);
        out += kAsciiBlock;
        return true;
    }
    narrow64(in + skip, out);
    std::uint64_t rest = m.cr;
    std::size_t grown = 0;  // the bytes the escapes before have added
    do {
        const std::size_t at = std::size_t(std::countr_zero(rest));  // 64 when there is none
        char* const to = out + at - skip + grown;
        const char escape[] = {'\\', 'h', '\\', 'f'};
        std::memcpy(to, escape, sizeof escape);
        narrow64(in + at + 2, to + 4);
        grown += 2;
        rest &= rest - 1;
    } while (rest != 0);
    // Each CR LF takes two bytes more than its two units; the LF after a
    // last CR is the next block's.
    const std::size_t lastCr = std::size_t(m.cr >> 63);
    out += kAsciiBlock - skip + lastCr + 2 * bitCount(m.cr);
    skip = lastCr;
    return true;
}

// Whether the block of 16 units at `in` can go through the table: no
// surrogate, and with `Escape` each CR before an LF and each LF after a CR,
// the last unit no CR. An LF at its start never follows a CR: a block before
// takes the LF after its last CR along, or leaves both to the caller.
template <bool Escape>
inline bool goesThroughTheTable(const char16_t* in) {
#if defined(__SSE2__)
    const __m128i low = sse2::load(in);
    const __m128i high = sse2::load(in + 8);
    const __m128i surrogateBits = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    __m128i refused = _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(low, surrogateBits), surrogate),
                                   _mm_cmpeq_epi16(_mm_and_si128(high, surrogateBits), surrogate));
    if constexpr (Escape) {
        const __m128i crLow = sse2::equals(low, u'\r');
        const __m128i crHigh = sse2::equals(high, u'\r');
        const __m128i lfAfterLow = sse2::equals(sse2::load(in + 1), u'\n');
        const __m128i lfAfterHigh = sse2::equals(sse2::load(in + 9), u'\n');
        // Each unit after a CR, one unit further on.
        const __m128i afterCrLow = _mm_slli_si128(crLow, 2);
        const __m128i afterCrHigh =
            _mm_or_si128(_mm_slli_si128(crHigh, 2), _mm_srli_si128(crLow, 14));
        const __m128i lastUnit = _mm_set_epi16(-1, 0, 0, 0, 0, 0, 0, 0);
        refused = _mm_or_si128(refused, _mm_andnot_si128(lfAfterLow, crLow));
        refused = _mm_or_si128(refused, _mm_andnot_si128(lfAfterHigh, crHigh));
        refused = _mm_or_si128(refused, _mm_andnot_si128(afterCrLow, sse2::equals(low, u'\n')));
        refused = _mm_or_si128(refused, _mm_andnot_si128(afterCrHigh, sse2::equals(high, u'\n')));
        refused = _mm_or_si128(refused, _mm_and_si128(crHigh, lastUnit));
    }
    return _mm_movemask_epi8(refused) == 0;
#else
    for (std::size_t i = 0; i < kTableBlock; ++i) {
        if ((in[i] & 0xF800) == 0xD800)
            return false;
        if (Escape && in[i] == u'\r' && (i + 1 == kTableBlock || in[i + 1] != u'\n'))
            return false;
        if (Escape && in[i] == u'\n' && (i == 0 || in[i - 1] != u'\r'))
            return false;
    }
    return true;
#endif
}

// A block of 16 units through the table, if it can go: whether it went.
// The escaping table has \h for each CR and \f for the LF after it.
template <bool Escape>
inline bool encodeTableBlock(const char16_t* in, char*& out, const std::uint16_t* table) {
    if (!goesThroughTheTable<Escape>(in))
        return false;
    std::uint16_t bytes[kTableBlock];
    for (std::size_t i = 0; i < kTableBlock; ++i) bytes[i] = table[in[i]];
    out = putAll(bytes, out);
    return true;
}

// Encodes blocks from `from` into `to`, which has room for two bytes a unit
// from there on, and moves both on: ASCII 64 units at a time, any other text
// 16. Stops at a block of 16 it leaves to the caller, whose steps unit by
// unit then go past it, and gives true; gives false when too few units are
// left for a block.
template <bool Escape>
inline bool encodeBlocks(const char16_t*& from, const char16_t* end, char*& to) {
    const char16_t* in = from;
    char* out = to;
    const std::uint16_t* const table = Escape ? kEscapingWritten.data() : kWritten;
    bool refused = false;
    // The blocks of ASCII follow each other 64 units apart whatever they
    // hold, so that reading the next need not wait for the CRs of this one.
    std::size_t skip = 0;
    while (std::size_t(end - in) >= kUnitsLeftForABlock) {
        if (encodeAsciiBlock<Escape>(in, out, skip)) {
            in += kAsciiBlock;
            continue;
        }
        in += skip;  // the LF of the escape the block before wrote
        skip = 0;
        std::size_t k = 0;
        while (k < kAsciiBlock / kTableBlock && encodeTableBlock<Escape>(in, out, table)) {
            in += kTableBlock;
            ++k;
        }
        if (k < kAsciiBlock / kTableBlock) {
            refused = true;
            break;
        }
    }
    in += skip;
    from = in;
    to = out;
    return refused;
}

}  // namespace cp932::unit_blocks
