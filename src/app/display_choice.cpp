// SPDX-License-Identifier: MIT
#include "app/display_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <algorithm>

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

// The socket a Wayland client connects to, as libwayland finds it: the name
// in WAYLAND_DISPLAY, a path of its own when absolute, else in
// XDG_RUNTIME_DIR. Empty when there is none to try.
QByteArray waylandSocketPath() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return {};
    if (name.startsWith('/'))
        return name;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    return runtime + '/' + name;
}

// Whether a compositor listens on the socket: connected and let go at once.
bool waylandAnswers() {
    const QByteArray path = waylandSocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    const bool answers =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return answers;
}

QByteArray namedDisplay(int argc, char* argv[]) {
    QByteArray display = optionValue(argc, argv, "-display");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    return display;
}

}  // namespace

void chooseWindowSystem(int argc, char* argv[]) {
    if (!chosenPlatform(argc, argv).isEmpty())
        return;
    const QByteArray display = namedDisplay(argc, argv);
    if (!display.isEmpty() && opens(display))
        qputenv("QT_QPA_PLATFORM", "xcb");
    else if (waylandAnswers())
        qputenv("QT_QPA_PLATFORM", "wayland");
}

QString chosenDisplay(int argc, char* argv[]) {
    return QString::fromLocal8Bit(namedDisplay(argc, argv));
}

std::optional<QString> noDisplayMessage(int argc, char* argv[]) {
    if (!runsOnX11(chosenPlatform(argc, argv)))
        return std::nullopt;
    const QByteArray display = namedDisplay(argc, argv);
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
