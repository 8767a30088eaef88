// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstdlib>
#include <functional>

// When the X server goes away while the strip runs (a display manager
// restarts, Xvfb ends, a remote display drops), Qt's X11 platform says "The
// X11 connection broke" and ends the process with exit(1) at once (itself,
// or through Xlib's handler, which prints two lines more): no close event
// runs. A message handler of ours recognises that warning, runs `save` once
// in its place (on the GUI thread, where Qt says it), prints one line naming
// the display and ends the strip with `end(1)`: at once, as nothing is left
// to do without a display (exit's handlers would only talk to it again).
//
// `save` must touch neither the display nor a widget: the strip keeps the
// last place and size the window system reported as plain data for it.
// Every other message goes to the handler that was installed before.
void saveWhenDisplayIsLost(const QString& displayName, std::function<void()> save,
                           void (*end)(int) = &std::_Exit);

// After the event loop: nothing is saved any more (the state is gone).
void forgetDisplayLoss();

// The line printed, also for the tests.
QString displayLostMessage(const QString& displayName);
