// SPDX-License-Identifier: MIT
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Runs of ASCII, most of a memo's bytes, converted sixteen bytes or units at
// a time: ASCII is the same character as a byte and as a UTF-16 unit in
// both of the files' encodings. A run is looked at as 64-bit words; the
// copies are fixed loops of sixteen that the compiler turns into vector
// instructions where the machine has them. Each run ends before the first
// byte or unit the caller's mask flags (every one outside ASCII, and those
// a caller handles itself), or where fewer than sixteen are left; the
// caller converts from there.
namespace ascii_runs {

inline constexpr std::size_t kStep = 16;

// The eight bytes at `p` as a little-endian word: byte i in bits 8i to 8i + 7.
inline std::uint64_t loadWord(const void* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w);
    return w;
}

// The four UTF-16 units at `p` as a word: unit i in bits 16i to 16i + 15.
inline std::uint64_t loadUnits(const char16_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    } else {
        return std::uint64_t(p[0]) | std::uint64_t(p[1]) << 16 | std::uint64_t(p[2]) << 32 |
               std::uint64_t(p[3]) << 48;
    }
}

// Bytes of a word: the top bit of each byte that is not ASCII.
inline std::uint64_t bytesAbove7F(std::uint64_t w) {
    return w & 0x8080808080808080u;
}
// The top bit of each byte equal to `b`, exact for the lowest such byte
// (a borrow may flag bytes above it, which no caller looks at).
inline std::uint64_t bytesEqual(std::uint64_t w, unsigned char b) {
    const std::uint64_t x = w ^ (0x0101010101010101u * b);
    return (x - 0x0101010101010101u) & ~x & 0x8080808080808080u;
}

// UTF-16 units of a word (four): a bit in each unit that is not ASCII.
inline std::uint64_t unitsAbove7F(std::uint64_t w) {
    return w & 0xFF80FF80FF80FF80u;
}
// The top bit of each unit equal to `u`, exact for the lowest such unit.
inline std::uint64_t unitsEqual(std::uint64_t w, char16_t u) {
    const std::uint64_t x = w ^ (0x0001000100010001u * u);
    return (x - 0x0001000100010001u) & ~x & 0x8000800080008000u;
}

// The sixteen bytes at `in` as units at `out`, and back: through local
// arrays, which nothing else can point into, so that the compiler need not
// fear an overlap and copies them as vectors.
inline void copyWidened(const unsigned char* in, char16_t* out) {
    unsigned char bytes[kStep];
    char16_t units[kStep];
    std::memcpy(bytes, in, kStep);
    for (std::size_t i = 0; i < kStep; ++i) units[i] = bytes[i];
    std::memcpy(out, units, sizeof units);
}
inline void copyNarrowed(const char16_t* in, char* out) {
    char16_t units[kStep];
    unsigned char bytes[kStep];
    std::memcpy(units, in, sizeof units);
    for (std::size_t i = 0; i < kStep; ++i) bytes[i] = static_cast<unsigned char>(units[i]);
    std::memcpy(out, bytes, kStep);
}

// Widens the bytes from `in` to UTF-16 units at `out` up to the first byte
// `flagged` marks; gives how many. `flagged(word)` gives a nonzero bit in
// each byte (eight bits) it stops at. All sixteen units of a step are
// written: `out` must have room for sixteen while sixteen bytes are left.
template <typename Flagged>
inline std::size_t widen(const unsigned char* in, std::size_t available, char16_t* out,
                         Flagged flagged) {
    std::size_t done = 0;
    while (available - done >= kStep) {
        const unsigned char* const from = in + done;
        const std::uint64_t low = flagged(loadWord(from));
        const std::uint64_t high = flagged(loadWord(from + 8));
        copyWidened(from, out + done);
        if ((low | high) != 0)
            return done + (low != 0 ? std::size_t(std::countr_zero(low)) / 8
                                    : 8 + std::size_t(std::countr_zero(high)) / 8);
        done += kStep;
    }
    return done;
}

// Narrows the UTF-16 units from `in` to bytes at `out` up to the first unit
// `flagged` marks; gives how many. `flagged(word)` gives a nonzero bit in
// each unit (sixteen bits) of the four it stops at, and must flag every unit
// above 0x7F. All sixteen bytes of a step are written: `out` must have room
// for sixteen while sixteen units are left.
//
// `mayBeFlagged(words)`, given the four words of a step, must be true when
// `flagged` marks any unit of them and may be true when it marks none: a
// test of the whole step cheaper than `flagged` on each word lets most steps
// go by with fewer instructions, so that more of the text's reads are under
// way at once.
template <typename Flagged, typename MayBeFlagged>
inline std::size_t narrow(const char16_t* in, std::size_t available, char* out, Flagged flagged,
                          MayBeFlagged mayBeFlagged) {
    std::size_t done = 0;
    while (available - done >= kStep) {
        const char16_t* const from = in + done;
        std::uint64_t w[4];
        for (int i = 0; i < 4; ++i) w[i] = loadUnits(from + 4 * i);
        copyNarrowed(from, out + done);
        if (mayBeFlagged(w)) {
            std::uint64_t m[4];
            for (int i = 0; i < 4; ++i) m[i] = flagged(w[i]);
            if ((m[0] | m[1] | m[2] | m[3]) != 0) {
                int i = 0;
                while (m[i] == 0) ++i;
                return done + 4 * std::size_t(i) + std::size_t(std::countr_zero(m[i])) / 16;
            }
        }
        done += kStep;
    }
    return done;
}
template <typename Flagged>
inline std::size_t narrow(const char16_t* in, std::size_t available, char* out, Flagged flagged) {
    return narrow(in, available, out, flagged, [](const std::uint64_t(&)[4]) { return true; });
}

// For narrow(): whether any of the sixteen units of four words is outside
// ASCII or below 0x10 (a control character: CR, LF, tab and the like).
inline bool unitsAbove7FOrBelow10(const std::uint64_t (&w)[4]) {
    constexpr std::uint64_t kUnitBit7 = 0x0080008000800080u;
    constexpr std::uint64_t kTo80From10 = 0x0070007000700070u;  // 0x10 + 0x70 = 0x80
    if (((w[0] | w[1] | w[2] | w[3]) & 0xFF80FF80FF80FF80u) != 0)
        return true;
    // Each unit is ASCII: adding 0x70 sets its bit 7 exactly when it is
    // 0x10 or more, and carries into no other unit.
    return ((w[0] + kTo80From10) & (w[1] + kTo80From10) & (w[2] + kTo80From10) &
            (w[3] + kTo80From10) & kUnitBit7) != kUnitBit7;
}

}  // namespace ascii_runs
