// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textfile/ascii_runs.h"
#include "textfile/cp932_tables.h"

// One character of code page 932 each way, through the tables generated from
// Microsoft's table of the code page: each byte sequence reads as Windows
// reads it, each UTF-16 unit is written as Windows writes it (best fits
// included, "?" where there is none). The loops around these steps own the
// buffers; the steps never allocate and never fail.
namespace cp932 {

constexpr char16_t kDefaultChar = 0x30FB;

// ASCII reads and is written as itself, so that its runs can be converted
// without the tables (ascii_runs.h).
constexpr bool asciiIsItself() {
    for (unsigned c = 0; c < 0x80; ++c)
        if (kLeadRow[c] != 0 || kSingleByte[c] != c || kWritten[c] != c)
            return false;
    return true;
}
static_assert(asciiIsItself());

// Whether a byte starts a double-byte character when a trail byte follows.
inline bool isLeadByte(unsigned char b) {
    return kLeadRow[b] != 0;
}

// Decodes the character at `in`, which has at least two bytes left, into
// `out`; gives the byte after it. A lead byte reads with its trail byte as
// one character, U+30FB where the pair has none; a lead byte before a byte
// that cannot be a trail byte reads as U+30FB by itself, and that byte starts
// the next character.
inline const unsigned char* decodeOneOfTwo(const unsigned char* in, char16_t*& out) {
    const unsigned char b = *in;
    const unsigned row = kLeadRow[b];
    if (row == 0) {
        *out++ = kSingleByte[b];
        return in + 1;
    }
    // A branch, not a select: the next character's place then need not wait
    // for this one's table entry.
    const char16_t ch = kPairs[row - 1][in[1]];
    if (ch == 0) {
        *out++ = kDefaultChar;
        return in + 1;
    }
    *out++ = ch;
    return in + 2;
}

// The same for the character at `in` (in < end) wherever it stands: a lead
// byte that is the last byte reads as U+30FB.
inline const unsigned char* decodeOne(const unsigned char* in, const unsigned char* end,
                                      char16_t*& out) {
    if (end - in >= 2)
        return decodeOneOfTwo(in, out);
    *out++ = kSingleByte[*in];  // U+30FB for a lead byte
    return in + 1;
}

// Encodes the UTF-16 unit at `in` (in < end) into `out`, one or two bytes;
// gives the unit after it. A character beyond the Basic Multilingual Plane
// (a surrogate pair) has no form and is written as one "?", as is a lone
// surrogate.
inline const char16_t* encodeOne(const char16_t* in, const char16_t* end, char*& out) {
    const char16_t u = *in++;
    if ((u & 0xFC00) == 0xD800 && in != end && (*in & 0xFC00) == 0xDC00) {
        *out++ = '?';
        return in + 1;
    }
    // Both bytes are stored whatever the length, and the output moves on by
    // one or two: no branch on the length, which changes from character to
    // character in mixed text. The second byte of a single-byte character is
    // overwritten by the next one; there is room for it, as every unit has
    // two bytes of room.
    const std::uint16_t bytes = kWritten[u];
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &bytes, 2);  // one store for both
    } else {
        out[0] = char(bytes & 0xFF);
        out[1] = char(bytes >> 8);
    }
    out += bytes > 0xFF ? 2 : 1;
    return in;
}

// Units of a word (four, as ascii_runs::loadUnits gives them): a bit in each
// that is a surrogate, exact for the lowest such unit.
inline std::uint64_t surrogateUnits(std::uint64_t w) {
    return ascii_runs::unitsEqual(w & 0xF800F800F800F800u, 0xD800);
}

// Encodes the `count` units at `in`, none of them a surrogate, into `out`
// through the table alone, as encodeOne does each; gives the end of their
// bytes. With no test of each unit but its length, a text whose characters
// change between one and two bytes every few units costs no wrongly guessed
// branches. The table's address is taken once: a store through `out` could
// change anything, so the compiler would otherwise load it again each time.
inline char* encodeByTable(const char16_t* in, std::size_t count, char* out) {
    const std::uint16_t* const written = kWritten;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t bytes = written[in[i]];
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, &bytes, 2);
        } else {
            out[0] = char(bytes & 0xFF);
            out[1] = char(bytes >> 8);
        }
        out += bytes > 0xFF ? 2 : 1;
    }
    return out;
}

// How many of the eight units at `in` come before the first that
// `flagged(word)` marks (8 if none).
template <typename Flagged>
inline std::size_t unitsBeforeFlagged(const char16_t* in, Flagged flagged) {
    const std::uint64_t low = flagged(ascii_runs::loadUnits(in));
    const std::uint64_t high = flagged(ascii_runs::loadUnits(in + 4));
    return low != 0 ? std::size_t(std::countr_zero(low)) / 16
                    : 4 + std::size_t(std::countr_zero(high)) / 16;
}

// A decoded text cut to the `length` units it took of the room made for it
// (a unit a byte, a third of it unused in Japanese text), the room given
// back. Room of more than 32 MB the C library maps page by page as it is
// used, so what was never written takes no memory; giving it back would
// copy the text where the allocator cannot shrink in place.
inline constexpr qsizetype kMostBytesGivenBack = 32 * 1024 * 1024;
inline void fitDecoded(QString& text, qsizetype length) {
    if (length == text.size())
        return;
    text.truncate(length);
    if (text.capacity() * qsizetype(sizeof(char16_t)) <= kMostBytesGivenBack)
        text.squeeze();
}

// The most bytes the encoding of `units` UTF-16 units takes.
constexpr std::size_t mostEncodedBytes(std::size_t units) {
    return 2 * units;
}

}  // namespace cp932
