// SPDX-License-Identifier: MIT
#include "window/usable_size.h"

#include "window/strip_layout.h"

namespace window {

double usableWidth(std::optional<double> stored, double before) {
    const double width = stored.value_or(before);
    // A width of exactly 1540, the note button's right edge (1080 + 460), is kept; 1539 gives way
    // to `before`.
    return width < buttonRowRight() ? before : width;
}

double usableHeight(std::optional<double> stored, double before) {
    return stored.value_or(before);
}

}  // namespace window
