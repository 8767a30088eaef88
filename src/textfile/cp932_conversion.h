#pragma once

#include <cstddef>

#include "textfile/cp932_tables.h"

// One character of code page 932 each way, through the tables generated from
// Microsoft's table of the code page: each byte sequence reads as Windows
// reads it, each UTF-16 unit is written as Windows writes it (best fits
// included, "?" where there is none). The loops around these steps own the
// buffers; the steps never allocate and never fail.
namespace cp932 {

constexpr char16_t kDefaultChar = 0x30FB;

// Decodes the character at `in` (in < end) into `out`; gives the byte after
// it. A lead byte reads with its trail byte as one character, U+30FB where
// the pair has none; a lead byte without a trail byte after it (the last
// byte, or one that cannot be a trail byte) reads as U+30FB by itself, and
// the byte after it starts the next character.
inline const unsigned char* decodeOne(const unsigned char* in, const unsigned char* end,
                                      char16_t*& out) {
    const unsigned char b = *in;
    const unsigned row = kLeadRow[b];
    if (row == 0) {
        *out++ = kSingleByte[b];
        return in + 1;
    }
    if (in + 1 == end) {
        *out++ = kDefaultChar;
        return in + 1;
    }
    const char16_t ch = kPairs[row - 1][in[1]];
    if (ch == 0) {
        *out++ = kDefaultChar;
        return in + 1;
    }
    *out++ = ch;
    return in + 2;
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
    const unsigned bytes = kWritten[u];
    if (bytes < 0x100) {
        *out++ = char(bytes);
    } else {
        out[0] = char(bytes >> 8);
        out[1] = char(bytes & 0xFF);
        out += 2;
    }
    return in;
}

// The most bytes the encoding of `units` UTF-16 units takes.
constexpr std::size_t mostEncodedBytes(std::size_t units) {
    return 2 * units;
}

}  // namespace cp932
