// SPDX-License-Identifier: MIT
#include "core/termination_signals_held.h"

#include <pthread.h>

#include <cerrno>

namespace {

// The guards alive on the holding thread; only the outermost holds.
int depth = 0;
sigset_t maskBefore;
std::array<struct sigaction, kTerminationSignals.size()> handlingBefore{};
std::array<bool, kTerminationSignals.size()> replaced{};
// Set by the handler in whichever thread a signal arrived.
volatile std::sig_atomic_t arrived[kTerminationSignals.size()];

void noteArrival(int signalNumber) {
    for (size_t i = 0; i < kTerminationSignals.size(); ++i)
        if (kTerminationSignals[i] == signalNumber)
            arrived[i] = 1;
}

sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kTerminationSignals) sigaddset(&set, s);
    return set;
}

}  // namespace

TerminationSignalsHeld::TerminationSignalsHeld() {
    if (depth++ > 0)
        return;
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, &maskBefore);
    struct sigaction noting {};
    noting.sa_handler = noteArrival;
    noting.sa_mask = set;
    noting.sa_flags = SA_RESTART;  // the other threads' calls go on
    for (size_t i = 0; i < kTerminationSignals.size(); ++i) {
        arrived[i] = 0;
        replaced[i] = false;
        if (sigaction(kTerminationSignals[i], nullptr, &handlingBefore[i]) != 0)
            continue;
        const bool ignored =
            !(handlingBefore[i].sa_flags & SA_SIGINFO) && handlingBefore[i].sa_handler == SIG_IGN;
        if (!ignored)
            replaced[i] = sigaction(kTerminationSignals[i], &noting, nullptr) == 0;
    }
}

// The handling goes back before the mask: a signal that waits on this thread
// then meets its own handling as it is let through.
TerminationSignalsHeld::~TerminationSignalsHeld() {
    if (--depth > 0)
        return;
    const int savedErrno = errno;
    for (size_t i = 0; i < kTerminationSignals.size(); ++i)
        if (replaced[i])
            sigaction(kTerminationSignals[i], &handlingBefore[i], nullptr);
    std::array<bool, kTerminationSignals.size()> came{};
    for (size_t i = 0; i < kTerminationSignals.size(); ++i) came[i] = arrived[i] != 0;
    pthread_sigmask(SIG_SETMASK, &maskBefore, nullptr);
    for (size_t i = 0; i < kTerminationSignals.size(); ++i)
        if (came[i])
            raise(kTerminationSignals[i]);
    errno = savedErrno;
}
