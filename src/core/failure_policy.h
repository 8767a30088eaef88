// SPDX-License-Identifier: MIT
#pragma once

#include <new>

#include "core/runtime_error.h"

// The failures the program expects and recovers from: a RuntimeError (a file
// that will not open, a value the window refuses, a number out of range) and
// running out of memory (a memo file line too large to hold). Anything else
// is a fault of the program and is not caught here.
//
// Runs `body`; true when it ran to its end, false when such a failure ended
// it. Nothing of the failure escapes, so a handler that runs its work through
// this lets nothing into the toolkit's event loop.
template <typename Body>
bool runGuarded(Body&& body) {
    try {
        body();
        return true;
    } catch (const RuntimeError&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}
