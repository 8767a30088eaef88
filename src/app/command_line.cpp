// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace {

// What the Qt application object of Qt 6 takes from the command line (Qt
// Core, Gui and Widgets, the X11 platform), so that it is not reported as
// unknown. It is left out of the help, whose description names a few.
constexpr const char* kQtOptionsWithValue =
    "platform platformpluginpath platformtheme plugin qwindowgeometry geometry qwindowtitle title "
    "qwindowicon icon session qmljsdebugger style stylesheet display name visual";
constexpr const char* kQtSwitches = "reverse testability widgetcount nograb dograb";

void acceptQtOptions(QCommandLineParser& parser) {
    const QString value = QStringLiteral("value");
    for (const QString& name : QString::fromLatin1(kQtOptionsWithValue).split(u' ')) {
        QCommandLineOption option(name, QString(), value);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : QString::fromLatin1(kQtSwitches).split(u' ')) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Without a Qt application object the parser does not know the program's
// name and puts a placeholder into the usage line, so that line is ours.
QString helpText(const QCommandLineParser& parser) {
    const QString text = parser.helpText();
    return QStringLiteral("Usage: norbea [options]") + text.mid(text.indexOf(u'\n'));
}

CommandLineOutcome misuse(const QString& what) {
    return {false, kCommandLineMisuse, QString(),
            QStringLiteral("norbea: %1\nTry 'norbea --help' for more information.\n").arg(what)};
}

}  // namespace

CommandLineOutcome readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt spells its options with one dash and whole words (-platform xcb).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral(NORBEA_DESCRIPTION ".\nQt's own options, such as -platform, -style and "
                                          "-display, are taken as well."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Print this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Print the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    acceptQtOptions(parser);

    if (!parser.parse(arguments))
        return misuse(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        return misuse(QStringLiteral("Unexpected argument '%1'.")
                          .arg(parser.positionalArguments().constFirst()));
    if (parser.isSet(help))
        return {false, 0, helpText(parser), QString()};
    if (parser.isSet(version))
        return {false, 0, QStringLiteral("norbea " NORBEA_VERSION "\n"), QString()};
    return {};
}
