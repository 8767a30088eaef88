// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "core/runtime_error.h"

// A signed 16-bit integer whose negation raises instead of wrapping: the
// on-top switch read from the settings file is one. The file may hold any
// 16-bit number there, and a start-up that fails early keeps it as read; a
// toggle negates it, so -32768 fails the toggle instead of staying -32768.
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
    // Read and compared as a plain int.
    constexpr operator int() const { return v_; }  // NOLINT: reads as a plain int

    Int16 operator-() const { return from(-int(v_)); }

private:
    int16_t v_ = 0;
};
