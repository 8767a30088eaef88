// SPDX-License-Identifier: MIT
#include <QtTest>

#include "app/command_line.h"

// What a command line makes of the start: the strip, or a text and an exit
// status. Qt's own options must reach Qt, so they start the strip.
class TestCommandLine : public QObject {
    Q_OBJECT

    static CommandLineOutcome read(const QStringList& arguments) {
        // Puts a program path in front, because the list starts with the program's own name as
        // argv does; the data rows hold only what follows it.
        return readCommandLine(QStringList{QStringLiteral("/usr/bin/norbea")} + arguments);
    }

private slots:
    void startsTheStrip_data() {
        // QFETCH finds this column by its name and type, so both must stay the same as in the test
        // function that reads it.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("-platform xcb") << QStringList{"-platform", "xcb"};
        QTest::newRow("--platform with options") << QStringList{"--platform", "xcb:nograb"};
        QTest::newRow("-style Fusion") << QStringList{"-style", "Fusion"};
        // Here the value is part of the same argument, while the row above gives it as an argument
        // of its own; both spellings must pass.
        QTest::newRow("-style=Fusion") << QStringList{"-style=Fusion"};
        QTest::newRow("-stylesheet=") << QStringList{"-stylesheet=strip.qss"};
        QTest::newRow("-display") << QStringList{"-display", ":0"};
        QTest::newRow("a session manager's restart") << QStringList{"-session", "10d2a8e_1"};
        QTest::newRow("X11 instance name and visual")
            << QStringList{"-name", "strip", "-visual", "0x21"};
        QTest::newRow("switches") << QStringList{"-reverse", "-nograb", "-widgetcount"};
        QTest::newRow("window geometry") << QStringList{"-qwindowgeometry", "200x40+0+0"};
        // The -v is the value of -name and must be consumed with it. Read on its own it would ask
        // for the version, as the "-v" row of version_data() does.
        QTest::newRow("a value that looks like an option") << QStringList{"-name", "-v"};
    }
    void startsTheStrip() {
        QFETCH(QStringList, arguments);
        const CommandLineOutcome outcome = read(arguments);
        // On failure the outcome's error text is printed, which tells why the arguments were
        // refused.
        QVERIFY2(outcome.startsStrip, qPrintable(outcome.standardError));
        QVERIFY(outcome.standardOutput.isEmpty());
        QVERIFY(outcome.standardError.isEmpty());
    }

    void help_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("-help") << QStringList{"-help"};
        QTest::newRow("beside Qt's options") << QStringList{"-platform", "xcb", "--help"};
        // With both options given the help wins: help() expects the usage line first, not the
        // version.
        QTest::newRow("before --version") << QStringList{"--help", "--version"};
    }
    void help() {
        QFETCH(QStringList, arguments);
        const CommandLineOutcome outcome = read(arguments);
        QVERIFY(!outcome.startsStrip);
        QCOMPARE(outcome.exitStatus, 0);
        QVERIFY(outcome.standardError.isEmpty());
        const QStringList lines = outcome.standardOutput.split(u'\n');
        QCOMPARE(lines.constFirst(), QStringLiteral("Usage: norbea [options]"));
        // The pattern is anchored at the line's start and includes the two spaces after the names,
        // so a mention of --help in running text does not count. Exactly one such line may exist.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^  -h, --help  "))).size(), 1);
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^  -v, --version  "))).size(), 1);
        // Qt's options are named in the description, not listed as the program's.
        QVERIFY(outcome.standardOutput.contains(QLatin1String("-platform")));
        // "--platform" contains "-platform", so the check above would also pass if the option were
        // listed with two dashes. This one rules that out.
        QVERIFY(!outcome.standardOutput.contains(QLatin1String("--platform")));
        QVERIFY(!outcome.standardOutput.contains(QLatin1String("<value>")));
        QVERIFY(outcome.standardOutput.endsWith(u'\n'));
    }

    void version_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--version") << QStringList{"--version"};
        QTest::newRow("-v") << QStringList{"-v"};
        QTest::newRow("-version") << QStringList{"-version"};
        QTest::newRow("beside Qt's options") << QStringList{"-style", "Fusion", "-v"};
    }
    // The version macro must expand to a string literal, since it is joined to its neighbours at
    // compile time. The comparison covers the whole output, including the final newline.
    void version() {
        QFETCH(QStringList, arguments);
        const CommandLineOutcome outcome = read(arguments);
        QVERIFY(!outcome.startsStrip);
        QCOMPARE(outcome.exitStatus, 0);
        // The version of the project, as its CMakeLists.txt gives it.
        QCOMPARE(outcome.standardOutput, QStringLiteral("norbea " NORBEA_PROJECT_VERSION "\n"));
        QVERIFY(outcome.standardError.isEmpty());
    }

    void misuse_data() {
        QTest::addColumn<QStringList>("arguments");
        // Holds only the sentence that differs from row to row; misuse() puts the program name
        // before it and the hint to --help after it.
        QTest::addColumn<QString>("says");
        QTest::newRow("--foo") << QStringList{"--foo"} << "Unknown option 'foo'.";
        QTest::newRow("-x") << QStringList{"-x"} << "Unknown option 'x'.";
        // Run together, the letters count as one long name, 'hv', just as -help is one name and
        // not four short options.
        QTest::newRow("short options run together") << QStringList{"-hv"} << "Unknown option 'hv'.";
        QTest::newRow("a value given to --version")
            << QStringList{"--version=2"} << "Unexpected value after '--version'.";
        // The unknown option wins over --help: the result is an error with no help text on
        // standard output.
        QTest::newRow("an unknown option beside --help")
            << QStringList{"--help", "--foo"} << "Unknown option 'foo'.";
        QTest::newRow("a Qt option without its value")
            << QStringList{"-platform"} << "Missing value after '-platform'.";
        QTest::newRow("a file") << QStringList{"memo.txt"} << "Unexpected argument 'memo.txt'.";
        // After "--" the -v is a plain argument, so it no longer asks for the version and is
        // refused like a file name.
        QTest::newRow("after --") << QStringList{"--", "-v"} << "Unexpected argument '-v'.";
    }
    void misuse() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const CommandLineOutcome outcome = read(arguments);
        QVERIFY(!outcome.startsStrip);
        // Comparing with the constant alone would still pass if its value became 0 or 1, so the
        // next check pins those two down separately.
        QCOMPARE(outcome.exitStatus, kCommandLineMisuse);
        QVERIFY(outcome.exitStatus != 0 && outcome.exitStatus != 1);  // 1: no display
        QVERIFY(outcome.standardOutput.isEmpty());
        QCOMPARE(outcome.standardError, QStringLiteral("norbea: %1\nTry 'norbea --help' for more "
                                                       "information.\n")
                                            .arg(says));
    }
};

// No application object is made, so readCommandLine() must do its work from the list alone.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
