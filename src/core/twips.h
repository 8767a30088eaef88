// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>

#include "core/runtime_error.h"

// Lengths of the strip are twips (1/1440 inch); the screen counts
// device-independent pixels, 15 twips each whatever the display.
inline constexpr double kTwipsPerPixel = 15;

// The window's outer height stays within these bounds; a lower window is
// minimized and reports its caption alone.
inline constexpr double kMinWindowHeight = 720;
inline constexpr double kMaxWindowHeight = 5000;

// No window stands or stretches beyond a million pixels; a length past that
// (or one that is not a number) is refused before it reaches the toolkit.
inline constexpr double kMostPixels = 1e6;

// The whole pixel nearest to a length, a half going to the even pixel (37.5
// twips, 2.5 pixels, is 2; 52.5 twips is 4), whatever the floating-point
// rounding mode. Throws RuntimeError for a length no window can have.
inline int twipsToPixels(double twips) {
    const double exact = twips / kTwipsPerPixel;
    double pixels = std::round(exact);  // a half away from zero
    if (std::fabs(pixels - exact) == 0.5)
        pixels = 2 * std::round(exact / 2);  // the even one of the two
    if (!(std::fabs(pixels) <= kMostPixels))
        throw RuntimeError(QStringLiteral("length out of range"));
    return static_cast<int>(pixels);
}

inline constexpr double pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
