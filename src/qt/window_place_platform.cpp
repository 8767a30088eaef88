// SPDX-License-Identifier: MIT
#include "qt/window_place_platform.h"

// Matches the bare name and variants such as "wayland-egl", but not "waylandx".
bool platformTellsWindowPlace(QStringView platformName) {
    return platformName != u"wayland" && !platformName.startsWith(u"wayland-");
}
