#pragma once

#include "core/state.h"
#include "core/toolkit.h"

namespace strip {

// Switches the strip between always on top (FrontSW 1) and the usual
// stacking order (-1); the button's picture shows the state.
void cmdFront_Click(FormState& S, Toolkit& tk);

// The first half of the start-up rule: 1 and -1 are negated, anything else
// becomes 1, so that the toggle that follows lands on the stored state.
void PreNegateFrontSW(FormState& S);

}  // namespace strip
