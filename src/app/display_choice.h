// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

// Which window system the strip runs on, settled before the Qt application
// object is made (Qt reads the choice when it is made, and its X11 platform
// aborts the process, after messages of its own, when it finds no display).

// The strip needs to place itself and to stay above other windows, which a
// Wayland session does not let a program do; X11 (XWayland) does. So in a
// Wayland session that also offers an X display, X11 is chosen; a platform
// the user chose (QT_QPA_PLATFORM) stays chosen.
void preferX11();

// When the strip would run on X11 (the platform chosen with -platform or in
// QT_QPA_PLATFORM is xcb, or none is chosen and no Wayland display is named)
// and the X display named by -display or DISPLAY cannot be opened: the one
// line to print on standard error. Otherwise nothing, and Qt goes on with
// the platform it picks (offscreen, a Wayland display, ...).
std::optional<QString> noDisplayMessage(int argc, char* argv[]);

// The X display the strip opens: the one named by -display, else DISPLAY.
QString chosenDisplay(int argc, char* argv[]);
