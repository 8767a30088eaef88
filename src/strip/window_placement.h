#pragma once

#include "core/toolkit.h"

namespace strip {

// A window with a negative Top or Left goes to the top-left corner of the
// screen: both are set to 0. One beyond the right or bottom edge stays.
void moveToCornerIfNegative(WindowFrame& window);

}  // namespace strip
