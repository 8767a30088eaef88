#include "strip/form_resize.h"

#include "core/failure_policy.h"
#include "core/twips.h"

namespace strip {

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
    // A minimized window or a width below 1700 twips: the pass just ends.
    runGuarded([&] {
        if (tk.windowHeight() < kMinWindowHeight)
            tk.setWindowHeight(kMinWindowHeight);
        if (tk.windowHeight() > kMaxWindowHeight)
            tk.setWindowHeight(kMaxWindowHeight);
        layOutColumns(tk);
    });
}

}  // namespace strip
