// SPDX-License-Identifier: MIT
#include "app/display_choice.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace {

// The value after `option` on the command line, where Qt reads it too
// ("-platform NAME", also spelt with two dashes); empty when it is not there.
QByteArray optionValue(int argc, char* argv[], const char* option) {
    for (int i = 1; i + 1 < argc; ++i) {
        QByteArray arg(argv[i]);
        if (arg.startsWith("--"))
            arg.remove(0, 1);
        if (arg == option)
            return QByteArray(argv[i + 1]);
    }
    return {};
}

QByteArray chosenPlatform(int argc, char* argv[]) {
    const QByteArray onCommandLine = optionValue(argc, argv, "-platform");
    return onCommandLine.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : onCommandLine;
}

// A chosen platform is X11 when it is xcb, options after a colon included;
// any other name, or a list of names, is Qt's to try. Without a choice Qt
// takes X11, unless only a Wayland display is named.
bool runsOnX11(const QByteArray& chosen) {
    if (!chosen.isEmpty())
        return chosen.split(':').constFirst() == "xcb";
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("DISPLAY");
}

// Opens and closes the display, as Qt would open it, screen number included.
bool opens(const QByteArray& display) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.constData(), &screen);
    const bool open = xcb_connection_has_error(connection) == 0 &&
                      screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return open;
}

}  // namespace

void preferX11() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QString chosenDisplay(int argc, char* argv[]) {
    QByteArray display = optionValue(argc, argv, "-display");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    return QString::fromLocal8Bit(display);
}

std::optional<QString> noDisplayMessage(int argc, char* argv[]) {
    if (!runsOnX11(chosenPlatform(argc, argv)))
        return std::nullopt;
    QByteArray display = optionValue(argc, argv, "-display");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral(
            "norbea: no display could be opened: DISPLAY is not set; set DISPLAY to the X "
            "display to show the strip on (for example DISPLAY=:0)");
    if (!opens(display))
        return QStringLiteral(
                   "norbea: no display could be opened: the X display \"%1\" does not answer "
                   "or refuses this user; set DISPLAY to an X display you may use (for example "
                   "DISPLAY=:0)")
            .arg(QString::fromLocal8Bit(display));
    return std::nullopt;
}
