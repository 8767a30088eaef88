#include "ui/form_resize.h"

#include "app/runtime_error.h"

namespace ui {

namespace {

// The columns share the stretch from 1560 twips to W - 95: each is
// (W - 1650) / 10 - 5 wide and 5 twips from its neighbour.
void layOutColumns(Toolkit& tk) {
    for (int i = 0; i < kColumnCount; ++i) {  // a counter of its own: never the shared Idx
        double W = tk.windowWidth();
        tk.setColumnLeft(i, static_cast<float>((W - 1650) / 10 * i + 1560));
        W = tk.windowWidth();
        tk.setColumnWidth(i, static_cast<float>((W - 1650) / 10 - 5));
    }
}

}  // namespace

void Form_Resize(Toolkit& tk) {
    try {
        if (tk.windowHeight() < kMinHeight)
            tk.setWindowHeight(kMinHeight);
        if (tk.windowHeight() > kMaxHeight)
            tk.setWindowHeight(kMaxHeight);
        layOutColumns(tk);
    } catch (const RuntimeError&) {
        // A minimized window or a width below 1700 twips: the pass just ends.
    }
}

}  // namespace ui
