// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <optional>
#include <unordered_map>

// Watches the X display from outside for the first paint of a process's
// window: every window created on the root gets an X DAMAGE watch, and the
// first damage reported for a window whose _NET_WM_PID is the process's is
// its first paint. Every program is observed the same way, whatever toolkit
// draws it, and nothing in the program knows about it.
// A window's _NET_WM_PID is read when the window is made and when the
// property is set, before the window paints: when its first damage comes,
// the answer is at hand without asking the X server again, so that the
// caller can stop the process as close to its paint as possible.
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
    void learnPidOf(xcb_window_t window);

    // The windows made since the wait began whose _NET_WM_PID is known.
    std::unordered_map<xcb_window_t, pid_t> pids_;

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t netWmPid_ = 0;
    uint8_t damageEvent_ = 0;  // the DamageNotify event code
};
