#include <QApplication>

#include "app/frm_tovari.h"
#include "platform/qt/qt_toolkit.h"
#include "platform/qt/termination_signals.h"

namespace {

// The strip needs to place itself and to stay above other windows, which a
// Wayland session does not let a program do; X11 (XWayland) does. A
// platform the user chose stays chosen.
void preferX11() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

int main(int argc, char* argv[]) {
    preferX11();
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
