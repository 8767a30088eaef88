// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace window {

// A stored size that would leave a window nobody can use (a settings file cut
// short, a hand edit) gives way to the size the window had before the stored
// one was read: a width or a height without a number, or a width too narrow
// for the button row. Any other height is brought into its range by the
// resize pass. All in twips.
double usableWidth(std::optional<double> stored, double before);
double usableHeight(std::optional<double> stored, double before);

}  // namespace window
