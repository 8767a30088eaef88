// SPDX-License-Identifier: MIT
#include "qt/strip_shortcuts.h"

#include <QShortcut>
#include <QWidget>

#include "core/strip_events.h"

void addStripShortcuts(QWidget* window, const RunHandler& run) {
    struct Key {
        QKeySequence keys;
        void (StripEvents::*handler)();
        bool repeats;  // while held: the pages turn on, a dialog opens once
    };
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), &StripEvents::cmdLoad_Click, false},
        {QKeySequence(Qt::CTRL | Qt::Key_S), &StripEvents::cmdSave_Click, false},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), &StripEvents::cmdNoteNo_Click, true}};
    for (const Key& k : keys) {
        auto* shortcut = new QShortcut(k.keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(k.repeats);
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [run, handler = k.handler] { run(handler); });
    }
}
