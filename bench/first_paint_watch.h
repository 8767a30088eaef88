// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <optional>

// Watches the X display from outside for the first paint of a process's
// window: every window created on the root gets an X DAMAGE watch, and the
// first damage reported for a window whose _NET_WM_PID is the process's is
// its first paint. Every program is observed the same way, whatever toolkit
// draws it, and nothing in the program knows about it.
class FirstPaintWatch {
public:
    // Connects to $DISPLAY; throws std::runtime_error without a display or
    // without the DAMAGE extension.
    FirstPaintWatch();
    ~FirstPaintWatch();
    FirstPaintWatch(const FirstPaintWatch&) = delete;
    FirstPaintWatch& operator=(const FirstPaintWatch&) = delete;

    struct Paint {
        std::chrono::steady_clock::time_point at;
        xcb_window_t window;
    };
    // Waits until a window of `pid` is first painted, at most until `deadline`.
    // Start watching before the process is started, so no window is missed.
    std::optional<Paint> waitForPaint(pid_t pid, std::chrono::steady_clock::time_point deadline);

private:
    void watch(xcb_window_t window);
    pid_t pidOf(xcb_window_t window);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmPid_ = 0;
    uint8_t damageEvent_ = 0;  // the DamageNotify event code
};
