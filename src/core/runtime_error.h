// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <stdexcept>

// A failure the logic raises and a routine's failure path catches: arithmetic
// that leaves the 16-bit range, a slot index off the store, a file that will
// not open or has no line left, a value a control refuses.
enum class ErrorKind {
    Overflow,
    OutOfRange,
    FileNotFound,
    FileIo,
    PastEndOfFile,
    ValueRefused,
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorKind kind, const QString& what)
        : std::runtime_error(what.toStdString()), kind_(kind) {}
    ErrorKind kind() const noexcept { return kind_; }

private:
    ErrorKind kind_;
};
