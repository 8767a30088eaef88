// SPDX-License-Identifier: MIT
#pragma once

#include "core/int16.h"
#include "core/toolkit.h"

// The strip is either always on top (the switch 1) or in the usual stacking
// order (-1); the on-top button's picture shows which.
namespace window {

// Turns the switch over and asks for the stacking it names, with the
// window's own place and size: twips to pixels at 15 to one.
void toggleOnTop(Int16& onTopSwitch, Toolkit& tk);

// At start-up the toggle runs once on the switch the settings file gave;
// this turns that switch over first, so that the toggle lands on the stored
// state: 1 and -1 are negated, anything else becomes 1 (the toggle then
// leaves the strip in the usual order).
Int16 switchBeforeStartupToggle(Int16 stored);

}  // namespace window
