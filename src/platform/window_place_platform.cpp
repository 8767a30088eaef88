// SPDX-License-Identifier: MIT
#include "platform/window_place_platform.h"

// Matches by name, case-sensitively; any other name, even an empty one, yields true.
bool platformTellsWindowPlace(QStringView platformName) {
    return platformName != u"wayland" && !platformName.startsWith(u"wayland-");
}
