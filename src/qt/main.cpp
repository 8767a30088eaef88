#include <QApplication>

#include "controller/strip_controller.h"
#include "qt/qt_toolkit.h"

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
    StripController controller(toolkit);
    toolkit.start(controller);
    return QApplication::exec();
}
