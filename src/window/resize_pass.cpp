// SPDX-License-Identifier: MIT
#include "window/resize_pass.h"

#include <algorithm>

#include "core/failure_policy.h"
#include "core/twips.h"
#include "window/strip_layout.h"

namespace window {

namespace {

// The columns share the stretch from 1560 twips to W - 95: each is
// (W - 1650) / 10 - 5 wide and 5 twips from its neighbour. The width is read
// again before each step.
void layOutColumns(const WindowFrame& window, TextColumns& columns) {
    for (int i = 0; i < kColumnCount; ++i) {
        double W = window.windowWidth();
        columns.setColumnLeft(i, static_cast<float>((W - 1650) / 10 * i + 1560));
        W = window.windowWidth();
        columns.setColumnWidth(i, static_cast<float>((W - 1650) / 10 - 5));
    }
}

}  // namespace

double lowestWindowHeight(const WindowFrame& window) {
    return std::max(kMinWindowHeight, window.frameHeight() + kClientHeight);
}

void runResizePass(WindowFrame& window, TextColumns& columns) {
    // A minimized window or a width below 1700 twips: the pass just ends.
    runGuarded([&] {
        const double lowest = lowestWindowHeight(window);
        if (window.windowHeight() < lowest)
            window.setWindowHeight(lowest);
        if (window.windowHeight() > kMaxWindowHeight)
            window.setWindowHeight(kMaxWindowHeight);
        layOutColumns(window, columns);
    });
}

}  // namespace window
