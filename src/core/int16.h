// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/runtime_error.h"

// A signed 16-bit integer whose arithmetic raises Overflow instead of
// wrapping: counters, indices and switches of the state record are these.
class Int16 {
public:
    constexpr Int16() = default;
    constexpr Int16(int16_t v) : v_(v) {}  // NOLINT: implicit from a 16-bit literal value

    // Checked conversion from a wider integer.
    static Int16 from(long long v) {
        if (v < INT16_MIN || v > INT16_MAX)
            throw RuntimeError(QStringLiteral("16-bit overflow"));
        return Int16(static_cast<int16_t>(v));
    }

    constexpr int16_t value() const { return v_; }
    constexpr operator int() const { return v_; }  // NOLINT: reads as a plain int

    friend Int16 operator+(Int16 a, Int16 b) { return from(int(a.v_) + int(b.v_)); }
    friend Int16 operator-(Int16 a, Int16 b) { return from(int(a.v_) - int(b.v_)); }
    friend Int16 operator*(Int16 a, Int16 b) { return from(int(a.v_) * int(b.v_)); }
    Int16 operator-() const { return from(-int(v_)); }
    Int16& operator++() { return *this = *this + Int16(1); }

private:
    int16_t v_ = 0;
};
