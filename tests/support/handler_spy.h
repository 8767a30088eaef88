// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "core/strip_events.h"

// Forwards every event to the strip's real handlers and records what a test
// watches: the handlers that ran, by name, in order, and each drag with the
// column and the effects the handlers allowed.
class HandlerSpy final : public StripEvents {
public:
    explicit HandlerSpy(StripEvents& inner) : inner_(inner) {}

    struct Drag {
        int index;
        Qt::DropActions allowed;
    };
    QStringList calls;
    std::vector<Drag> drags;
    // Runs once a drag's effects are known, before the drag's own loop.
    std::function<void()> onDragStart;

    void Form_Load() override { run(QStringLiteral("Form_Load"), [&] { inner_.Form_Load(); }); }
    void Form_Resize() override { run(QStringLiteral("Form_Resize"), [&] { inner_.Form_Resize(); }); }
    void Form_Unload() override { run(QStringLiteral("Form_Unload"), [&] { inner_.Form_Unload(); }); }
    void timStartup_Timer() override {
        run(QStringLiteral("timStartup_Timer"), [&] { inner_.timStartup_Timer(); });
    }
    void timRecovery_Timer() override {
        run(QStringLiteral("timRecovery_Timer"), [&] { inner_.timRecovery_Timer(); });
    }
    void cmdLoad_Click() override { run(QStringLiteral("cmdLoad_Click"), [&] { inner_.cmdLoad_Click(); }); }
    void cmdSave_Click() override { run(QStringLiteral("cmdSave_Click"), [&] { inner_.cmdSave_Click(); }); }
    void cmdFront_Click() override { run(QStringLiteral("cmdFront_Click"), [&] { inner_.cmdFront_Click(); }); }
    void cmdNoteNo_Click() override {
        run(QStringLiteral("cmdNoteNo_Click"), [&] { inner_.cmdNoteNo_Click(); });
    }
    void cmdMemoNo_Click() override {
        run(QStringLiteral("cmdMemoNo_Click"), [&] { inner_.cmdMemoNo_Click(); });
    }
    void rtbText_Click(int i) override { run(QStringLiteral("rtbText_Click"), [&] { inner_.rtbText_Click(i); }); }
    void rtbText_GotFocus(int i) override {
        run(QStringLiteral("rtbText_GotFocus"), [&] { inner_.rtbText_GotFocus(i); });
    }
    void rtbText_LostFocus(int i) override {
        run(QStringLiteral("rtbText_LostFocus"), [&] { inner_.rtbText_LostFocus(i); });
    }
    void rtbText_MouseDown(int i) override {
        run(QStringLiteral("rtbText_MouseDown"), [&] { inner_.rtbText_MouseDown(i); });
    }
    void rtbText_Change(int i) override {
        run(QStringLiteral("rtbText_Change"), [&] { inner_.rtbText_Change(i); });
    }
    Qt::DropActions rtbText_OLEStartDrag(int i) override {
        Qt::DropActions allowed;
        run(QStringLiteral("rtbText_OLEStartDrag"), [&] { allowed = inner_.rtbText_OLEStartDrag(i); });
        drags.push_back({i, allowed});
        if (onDragStart)
            onDragStart();
        return allowed;
    }

private:
    // The name goes in before the handler runs, so that what the handler
    // does (a dialog it opens) comes after it.
    template <typename Handler>
    void run(const QString& name, Handler&& handler) {
        calls << name;
        handler();
    }

    StripEvents& inner_;
};
