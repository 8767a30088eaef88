// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QTranslator>
#include <cstdio>

#include "app/command_line.h"
#include "app/display_choice.h"
#include "app/display_loss.h"
#include "app/qt_translations.h"
#include "app/termination_signals.h"
#include "controller/strip_controller.h"
#include "qt/qt_toolkit.h"

int main(int argc, char* argv[]) {
    // --help, --version and a wrong option answer before anything needs a
    // display, so they work on any terminal.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineOutcome commandLine = readCommandLine(arguments);
    if (!commandLine.startsStrip) {
        std::fputs(commandLine.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.standardError.toLocal8Bit().constData(), stderr);
        return commandLine.exitStatus;
    }
    chooseWindowSystem(argc, argv);
    // Without a display there is nothing to show and nothing to save: one line
    // says so, instead of Qt's messages and its abort.
    if (const std::optional<QString> message = noDisplayMessage(argc, argv)) {
        std::fprintf(stderr, "%s\n", message->toLocal8Bit().constData());
        return 1;
    }
    const QString display = chosenDisplay(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("norbea"));
    QApplication::setDesktopFileName(QStringLiteral(NORBEA_APP_ID));
    // Qt's dialogs and menus in the user's language; the strip's texts stay.
    QTranslator qtTexts;
    installQtTranslations(qtTexts);
    QtToolkit toolkit;
    StripController controller(toolkit);
    // SIGTERM, SIGINT and SIGHUP close the window, as the window manager's
    // close does; a session manager's end closes it through Qt already.
    TerminationSignals endOnSignal(toolkit.window());
    // A lost display ends the strip at once; the settings are written first,
    // from the place and size last reported, as a close writes them.
    if (QApplication::platformName() == QLatin1String("xcb"))
        saveWhenDisplayIsLost(display, [&controller] { controller.Form_Unload(); });
    toolkit.start(controller);
    const int status = QApplication::exec();
    forgetDisplayLoss();
    return status;
}
