// SPDX-License-Identifier: MIT
#include "qt/strip_shortcuts.h"

#include <QShortcut>
#include <QWidget>

#include "core/event_handlers.h"

// Turns a table pairing key sequences with EventHandlers members into QShortcut objects owned by
// the window, each passing its member to `run` when activated.
void addStripShortcuts(QWidget* window, const RunHandler& run) {
    struct Key {
        QKeySequence keys;
        void (EventHandlers::*handler)();
        bool repeats;  // while held: the pages turn on, a dialog opens once
    };
    const Key keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_O), &EventHandlers::cmdLoad_Click, false},
        {QKeySequence(Qt::CTRL | Qt::Key_S), &EventHandlers::cmdSave_Click, false},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), &EventHandlers::cmdNoteNo_Click, true},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), &EventHandlers::cmdNoteNo_Back, true}};
    for (const Key& k : keys) {
        auto* shortcut = new QShortcut(k.keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(k.repeats);
        // Both captures are copies: the table and perhaps the caller's `run` are gone by the time
        // a key is pressed, while the shortcuts live as long as the window.
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [run, handler = k.handler] { run(handler); });
    }
}
