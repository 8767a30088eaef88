// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "core/event_handlers.h"

// Forwards every event to the strip's real handlers and records what a test
// watches: the handlers that ran, by name, in order, and each drag with the
// column and the effects the handlers allowed.
class HandlerSpy final : public EventHandlers {
public:
    explicit HandlerSpy(EventHandlers& inner) : inner_(inner) {}

    struct Drag {
        int index;
        Qt::DropActions allowed;
    };
    QStringList calls;
    std::vector<Drag> drags;
    // Runs once a drag's effects are known, before the drag's own loop.
    std::function<void()> onDragStart;

    void Form_Load() override {
        record("Form_Load");
        inner_.Form_Load();
    }
    void Form_Resize() override {
        record("Form_Resize");
        inner_.Form_Resize();
    }
    void Form_Unload() override {
        record("Form_Unload");
        inner_.Form_Unload();
    }
    void timStartup_Timer() override {
        record("timStartup_Timer");
        inner_.timStartup_Timer();
    }
    void timRecovery_Timer() override {
        record("timRecovery_Timer");
        inner_.timRecovery_Timer();
    }
    void cmdLoad_Click() override {
        record("cmdLoad_Click");
        inner_.cmdLoad_Click();
    }
    void cmdSave_Click() override {
        record("cmdSave_Click");
        inner_.cmdSave_Click();
    }
    void cmdFront_Click() override {
        record("cmdFront_Click");
        inner_.cmdFront_Click();
    }
    void cmdNoteNo_Click() override {
        record("cmdNoteNo_Click");
        inner_.cmdNoteNo_Click();
    }
    void cmdMemoNo_Click() override {
        record("cmdMemoNo_Click");
        inner_.cmdMemoNo_Click();
    }
    void cmdNoteNo_Back() override {
        record("cmdNoteNo_Back");
        inner_.cmdNoteNo_Back();
    }
    void rtbText_Click(int i) override {
        record("rtbText_Click");
        inner_.rtbText_Click(i);
    }
    void rtbText_GotFocus(int i) override {
        record("rtbText_GotFocus");
        inner_.rtbText_GotFocus(i);
    }
    void rtbText_LostFocus(int i) override {
        record("rtbText_LostFocus");
        inner_.rtbText_LostFocus(i);
    }
    void rtbText_MouseDown(int i) override {
        record("rtbText_MouseDown");
        inner_.rtbText_MouseDown(i);
    }
    void rtbText_Change(int i) override {
        record("rtbText_Change");
        inner_.rtbText_Change(i);
    }
    Qt::DropActions rtbText_OLEStartDrag(int i) override {
        record("rtbText_OLEStartDrag");
        const Qt::DropActions allowed = inner_.rtbText_OLEStartDrag(i);
        drags.push_back({i, allowed});
        if (onDragStart)
            onDragStart();
        return allowed;
    }
    void txtFind_Change(const QString& text) override {
        record("txtFind_Change");
        inner_.txtFind_Change(text);
    }
    void txtFind_FindNext() override {
        record("txtFind_FindNext");
        inner_.txtFind_FindNext();
    }

private:
    // The name goes in before the handler runs, so that what the handler
    // does (a dialog it opens) comes after it.
    void record(const char* handler) { calls << QLatin1String(handler); }

    EventHandlers& inner_;
};
