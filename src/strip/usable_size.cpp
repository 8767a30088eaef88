// SPDX-License-Identifier: MIT
#include "strip/usable_size.h"

#include "strip/strip_layout.h"

namespace strip {

double usableWidth(std::optional<double> stored, double before) {
    const double width = stored.value_or(before);
    // The limit is inclusive: a width equal to buttonRowRight() is kept, a narrower one, stored or
    // not, gives way to `before`.
    return width < buttonRowRight() ? before : width;
}

double usableHeight(std::optional<double> stored, double before) {
    return stored.value_or(before);
}

}  // namespace strip
