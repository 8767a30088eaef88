#include <QApplication>
#include <cstdio>

#include "app/frm_tovari.h"
#include "platform/qt/display_choice.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/termination_signals.h"

int main(int argc, char* argv[]) {
    preferX11();
    // Without a display there is nothing to show and nothing to save: one line
    // says so, instead of Qt's messages and its abort.
    if (const std::optional<QString> message = noDisplayMessage(argc, argv)) {
        std::fprintf(stderr, "%s\n", message->toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("norbea"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.norbea.Norbea"));
    QtToolkit toolkit;
    frmTovari form(toolkit);
    // SIGTERM, SIGINT and SIGHUP close the window, as the window manager's
    // close does; a session manager's end closes it through Qt already.
    TerminationSignals endOnSignal(toolkit.window());
    toolkit.start(form);
    return QApplication::exec();
}
