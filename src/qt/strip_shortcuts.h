// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;
class EventHandlers;

// The strip's keys for its commands, wherever the focus is in `window`, a
// column or a button: Ctrl+O the load button's click, Ctrl+S the save
// button's, Ctrl+Page Down the note button's, Ctrl+Page Up the note button's
// step back. `run` calls the handler on the window's logic. None of these
// keys types a character or does anything in a column by itself.
using RunHandler = std::function<void(void (EventHandlers::*handler)())>;
void addStripShortcuts(QWidget* window, const RunHandler& run);
