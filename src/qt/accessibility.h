// SPDX-License-Identifier: MIT
#pragma once

// What the strip offers to assistive technology (screen readers, through
// AT-SPI on Linux) beyond Qt's own widget interfaces: the strip window and
// its columns offer only the parts that are shown, so the hidden memo-group
// button and a column's hidden scroll bars are in no accessibility tree; the
// columns offer their text; the on-top button is a check box whose actions
// click it. The window is a frame to assistive technology, as a main window is.
//
// Installs the interfaces once for the application; call it before the first
// strip window is created.
void installStripAccessibility();
