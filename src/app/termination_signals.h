// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <memory>

#include "core/termination_signals_held.h"

class QWidget;

// SIGTERM, SIGINT and SIGHUP end the program as a close of its window does:
// the window's close event runs (so the settings are written as at any
// close) and the event loop ends with status 0.
//
// The handler does nothing but write the signal's number into a pipe; a
// notifier on the pipe's other end closes the window from the event loop, on
// the GUI thread. A modal dialog that is open (a file dialog, the warning
// after a failed save) is cancelled first, as if the user had, since it
// would keep the program running after the window closed.
//
// Each handler is installed for one delivery: a second signal of the same
// kind has its default effect at once, so a program that no longer answers
// still ends at a second Ctrl+C; one that comes while the settings file is
// written waits until the file is in place (core/termination_signals_held.h).
// A signal that was ignored when the program
// started (nohup, a background job) stays ignored.
class TerminationSignals final : public QObject {
public:
    explicit TerminationSignals(QWidget& window);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made (no file descriptor left) or
    // another instance already listens: the signals keep their effect then.
    bool listening() const { return notifier_ != nullptr; }

    static constexpr std::array<int, 3> kSignals = kTerminationSignals;

private:
    void drainAndClose();

    QWidget& window_;
    int readEnd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::array<struct sigaction, kSignals.size()> previous_{};
    std::array<bool, kSignals.size()> replaced_{};
};
