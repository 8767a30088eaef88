// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <chrono>
#include <functional>

namespace bench {

// Milliseconds since `start`, on the steady clock.
inline double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Milliseconds of one run on the GUI thread, the events it posted processed
// at once, so that what a change lays out or paints later is counted too.
inline double msOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    QCoreApplication::processEvents();
    return msSince(start);
}

}  // namespace bench
