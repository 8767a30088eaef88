// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "memofile/memo_commands.h"
#include "store/slot_store.h"
#include "support/fake_toolkit.h"
#include "support/file_bytes.h"

// What the memo file tests share: files in a temporary folder, and what the
// memo commands work on (the slots, the last slot, the memo file), as after
// start-up (MaxCnt 49), with the two commands driven through scripted dialogs
// on the fake toolkit.
namespace memotest {

inline const QByteArray kCrLf = QByteArrayLiteral("\r\n");

using testfiles::contentOf;
using testfiles::put;

inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// n lines "line 0" .. "line n-1", each ending in CR LF.
inline QByteArray numberedLines(int n) {
    QByteArray bytes;
    for (int i = 0; i < n; ++i) bytes += "line " + QByteArray::number(i) + kCrLf;
    return bytes;
}

// The state the memo commands are given, under the names the controller
// keeps it by.
struct MemoState {
    QString BackFile;
    int MaxCnt = 49;
    store::SlotStore slotStore;
};

// The commands are run as the controller runs them: the file a command
// gives names BackFile.
struct Window {
    FakeToolkit tk;
    MemoState S;

    void load() {
        if (const auto loaded = memofile::loadChosenFile(S.slotStore, S.MaxCnt, S.BackFile, tk))
            S.BackFile = loaded->path;
    }
    void load(const QString& path) {
        tk.openAnswers.push_back(path);
        load();
    }
    void save() {
        if (const auto saved = memofile::saveToChosenFile(S.slotStore, S.MaxCnt, S.BackFile, tk))
            S.BackFile = saved->path;
    }
    // Saved all the same when the texts hold characters the file cannot.
    void save(const QString& path) {
        tk.saveAnswers.push_back(path);
        tk.saveAnyway.assign({true});
        save();
    }
    void reload(const QString& path) {
        S.BackFile = path;
        memofile::reloadFile(S.BackFile, S.slotStore, S.MaxCnt, tk);
    }
    void fillSlots(const QString& prefix) {
        for (int i = 0; i < store::SlotArray::kSize; ++i)
            S.slotStore.setText(i, prefix + QString::number(i));
    }
};

}  // namespace memotest
