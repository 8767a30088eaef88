// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// The program's own options, read before anything needs a display, so that
// --help and --version answer on a terminal without one. Qt's own options
// (-platform, -style, -display, -session ...) are let through for the Qt
// application object to take.

// What the command line asks for: to start the strip, or to end at once,
// printing a text, with an exit status.
struct CommandLineOutcome {
    bool startsStrip = true;
    int exitStatus = 0;      // when it does not start the strip
    QString standardOutput;  // the help, the version
    QString standardError;   // what was wrong with the command line
};

// The exit status for a command line the program does not take, as GNU tools
// use it; 1 stays the status for "no display".
inline constexpr int kCommandLineMisuse = 2;

// arguments: the whole command line, the program's name first.
CommandLineOutcome readCommandLine(const QStringList& arguments);
