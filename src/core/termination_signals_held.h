// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <csignal>

// The signals that end the program at someone's request: a session manager,
// `kill`, Ctrl+C in a terminal, the terminal going away.
inline constexpr std::array<int, 3> kTerminationSignals{SIGTERM, SIGINT, SIGHUP};

// While one lives, the termination signals wait: a short write that must
// not be cut in half (the settings file at shut-down) runs to its end, and a
// signal that came meanwhile has its effect when the last one goes, once for
// each kind that came, as a signal blocked and then unblocked has.
//
// Blocking them in the thread that writes is not enough: the kernel gives a
// signal sent to the process to any thread that does not block it (Qt keeps
// threads of its own), and a signal's default effect ends the whole process
// from there. So for the while, every handling of them but an ignoring one
// is replaced by a handler that only notes the signal's arrival; when the
// last guard goes, the handling is given back and each noted signal raised.
//
// For one thread at a time (the one that ends the program); guards nest.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld();
    ~TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
};
