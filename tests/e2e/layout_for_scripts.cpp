// SPDX-License-Identifier: MIT
// Writes the strip's layout as the end-to-end scripts click it: a shell
// include of the client-area pixels, at scale 1, of the middle of each
// visible button and each column, and of the client area's size, all taken
// from the layout table the toolkit builds its window from. A change of the
// table moves the scripts' clicks with it.
//
// Usage: norbea_e2e_layout OUTPUT-FILE
#include <cmath>
#include <cstdio>

#include "core/toolkit.h"
#include "core/twips.h"
#include "window/strip_layout.h"

namespace {

// The pixel a click lands in to hit the middle of a span of twips.
int middlePixel(double start, double length) {
    return static_cast<int>(std::floor((start + length / 2) / kTwipsPerPixel));
}

const char* shellName(window::Button button) {
    switch (button) {
        case window::Button::Load:
            return "LOAD";
        case window::Button::Save:
            return "SAVE";
        case window::Button::OnTop:
            return "ON_TOP";
        case window::Button::Note:
            return "NOTE";
        case window::Button::MemoGroup:
            return "MEMO_GROUP";
    }
    return "UNKNOWN";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FILE\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "# The strip's layout in client-area pixels, written by the build.\n");
    std::fprintf(out, "LAYOUT_CLIENT_WIDTH=%d\nLAYOUT_CLIENT_HEIGHT=%d\n",
                 static_cast<int>(window::kClientWidth / kTwipsPerPixel),
                 static_cast<int>(window::kClientHeight / kTwipsPerPixel));
    for (const window::ButtonLayout& b : window::kButtons) {
        if (!b.visible)
            continue;
        std::fprintf(out, "LAYOUT_%s_X=%d\nLAYOUT_%s_Y=%d\n", shellName(b.button),
                     middlePixel(b.rect.left, b.rect.width), shellName(b.button),
                     middlePixel(b.rect.top, b.rect.height));
    }
    std::fprintf(out, "LAYOUT_COLUMN_X=(");
    for (int i = 0; i < kColumnCount; ++i) {
        const window::TwipsRect r = window::columnRectAtCreation(i);
        std::fprintf(out, "%s%d", i ? " " : "", middlePixel(r.left, r.width));
    }
    std::fprintf(out, ")\nLAYOUT_COLUMN_WIDTH=%d\n",
                 static_cast<int>(window::columnRectAtCreation(0).width / kTwipsPerPixel));
    return std::fclose(out) == 0 ? 0 : 1;
}
