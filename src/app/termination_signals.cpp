// SPDX-License-Identifier: MIT
#include "app/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <atomic>
#include <cerrno>

namespace {

// The pipe's write end, for the handler; -1 while nobody listens.
std::atomic<int> pipeWriteEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free data");

void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;  // the interrupted code may be about to read it
    const auto number = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up, so a write that fails loses nothing.
    [[maybe_unused]] const ssize_t written = write(pipeWriteEnd.load(), &number, 1);
    errno = savedErrno;
}

bool isIgnored(int signalNumber) {
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

TerminationSignals::TerminationSignals(QWidget& window) : window_(window) {
    if (pipeWriteEnd.load() != -1)
        return;  // one listener at a time: the handler knows a single pipe
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_ = ends[0];
    pipeWriteEnd.store(ends[1]);
    notifier_ = std::make_unique<QSocketNotifier>(readEnd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::drainAndClose);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (!isIgnored(kSignals[i]))
            replaced_[i] = sigaction(kSignals[i], &action, &previous_[i]) == 0;
}

TerminationSignals::~TerminationSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i)
        if (replaced_[i])
            sigaction(kSignals[i], &previous_[i], nullptr);
    notifier_.reset();
    if (readEnd_ == -1)
        return;
    ::close(pipeWriteEnd.exchange(-1));
    ::close(readEnd_);
}

void TerminationSignals::drainAndClose() {
    unsigned char numbers[64];
    bool arrived = false;
    while (read(readEnd_, numbers, sizeof numbers) > 0) arrived = true;
    if (!arrived)
        return;  // a wake-up without a signal behind it
    // Popup menus and modal dialogs run event loops of their own, and a
    // visible dialog would keep the program running after the window closed.
    // Popups close innermost first; one that stays open ends the round.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next == popup ? nullptr : next;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->reject();
    window_.close();
}
