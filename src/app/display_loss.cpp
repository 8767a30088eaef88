// SPDX-License-Identifier: MIT
#include "app/display_loss.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>

namespace {

// Turns one particular Qt warning into a last save and an immediate end of the process. The state
// sits at file scope because a Qt message handler is a plain function and can capture nothing:
// saveWhenDisplayIsLost fills it, and handleMessage reads it on whichever thread logs.
QtMessageHandler previousHandler = nullptr;
QString lostDisplay;
std::function<void()> saveOnLoss;
void (*endOnLoss)(int) = &std::_Exit;
std::atomic_flag lossHandled = ATOMIC_FLAG_INIT;

bool saysConnectionBroke(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!saysConnectionBroke(type, message)) {
        if (previousHandler)
            previousHandler(type, context, message);
        else
            std::fprintf(stderr, "%s\n",
                         qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        return;
    }
    // The flag is never cleared, so a repeat of the warning, even one raised during the save,
    // returns here.
    if (lossHandled.test_and_set())
        return;
    // Only the GUI thread owns the strip's state; Qt reports the broken
    // connection there, and anywhere else the settings are left alone.
    const QCoreApplication* app = QCoreApplication::instance();
    if (saveOnLoss && app && QThread::currentThread() == app->thread())
        saveOnLoss();
    std::fprintf(stderr, "%s\n", displayLostMessage(lostDisplay).toLocal8Bit().constData());
    // std::_Exit need not flush stdio buffers, so they are written out first.
    std::fflush(nullptr);
    endOnLoss(1);
}

}  // namespace

QString displayLostMessage(const QString& displayName) {
    return QStringLiteral(
               "norbea: the X display \"%1\" was lost; the strip's place and size are saved")
        .arg(displayName);
}

void forgetDisplayLoss() {
    // A later loss still prints its line and ends with status 1.
    saveOnLoss = nullptr;
}

void saveWhenDisplayIsLost(const QString& displayName, std::function<void()> save,
                           void (*end)(int)) {
    // The handler can run as soon as it is installed, so its data is set first.
    lostDisplay = displayName;
    endOnLoss = end;
    saveOnLoss = std::move(save);
    previousHandler = qInstallMessageHandler(handleMessage);
}
