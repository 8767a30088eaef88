// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <optional>

// Which window system the strip runs on, settled before the Qt application
// object is made (Qt reads the choice when it is made, and its X11 platform
// aborts the process, after messages of its own, when it finds no display).

// The strip needs to place itself and to stay above other windows, which a
// Wayland compositor does not let a program do; X11 (XWayland) does. So when
// neither -platform nor QT_QPA_PLATFORM chose a platform, X11 is chosen
// whenever the X display named by -display or DISPLAY opens, whatever
// XDG_SESSION_TYPE says (a console login that starts a compositor says
// "tty"); else Wayland when the socket WAYLAND_DISPLAY names accepts a
// connection; else nothing is chosen and noDisplayMessage speaks.
void chooseWindowSystem(int argc, char* argv[]);

// When the strip would run on X11 (the platform chosen with -platform or in
// QT_QPA_PLATFORM is xcb, or none is chosen and no Wayland display is named)
// and the X display named by -display or DISPLAY cannot be opened: the one
// line to print on standard error. Otherwise nothing, and Qt goes on with
// the platform it picks (offscreen, a Wayland display, ...).
std::optional<QString> noDisplayMessage(int argc, char* argv[]);

// The X display the strip opens: the one named by -display, else DISPLAY.
QString chosenDisplay(int argc, char* argv[]);
