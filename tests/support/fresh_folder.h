// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <deque>

// A new empty folder for one strip of a widget test to keep its settings
// file and its recovery file in, so that no run sees what another left
// beside the test executable. The folders last until the test program ends.
inline QString freshFolder() {
    static std::deque<QTemporaryDir> folders;
    return folders.emplace_back().path();
}
