// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <stdexcept>

// A failure the logic raises and a routine's failure path catches: a number
// that leaves the 16-bit range, a slot index off the store, a file that will
// not open, be read or be written, a value a control refuses. The message
// says which; the code tells none of these apart from another.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The one failure that is told apart: a file, or the settings file's fields,
// with nothing left to read. A memo file of fewer lines than there are slots
// is no unreadable file, though reading it fails all the same.
class PastEndOfFile : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};
