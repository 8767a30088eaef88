// SPDX-License-Identifier: MIT
#pragma once

#include "core/event_handlers.h"
#include "core/toolkit.h"
#include "window/resize_pass.h"

// Handlers for a test of the window's geometry alone: the window's resize
// event runs the resize pass (and is counted), the start-up timer stops, and
// every other event does nothing. A toolkit raises the resize event inside a
// size setter, so a height the pass sets runs the pass again from inside the
// setter, as on a real window.
class ResizePassOnly : public EventHandlers {
public:
    explicit ResizePassOnly(Toolkit& tk) : tk_(tk) {}

    int passes = 0;

    void Form_Resize() override {
        ++passes;
        window::runResizePass(tk_, tk_);
    }
    void Form_Load() override {}
    void Form_Unload() override {}
    void timStartup_Timer() override { tk_.stopStartupTimer(); }
    void timRecovery_Timer() override {}
    void cmdLoad_Click() override {}
    void cmdSave_Click() override {}
    void cmdFront_Click() override {}
    void cmdNoteNo_Click() override {}
    void cmdMemoNo_Click() override {}
    void cmdNoteNo_Back() override {}
    void rtbText_Click(int) override {}
    void rtbText_GotFocus(int) override {}
    void rtbText_LostFocus(int) override {}
    void rtbText_MouseDown(int) override {}
    void rtbText_Change(int) override {}
    // What a text box offers by itself: no logic narrows it.
    Qt::DropActions rtbText_OLEStartDrag(int) override { return Qt::CopyAction | Qt::MoveAction; }
    void txtFind_Change(const QString&) override {}
    void txtFind_FindNext() override {}

protected:
    Toolkit& tk_;
};
