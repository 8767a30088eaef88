#pragma once

#include "core/state.h"
#include "core/strip_events.h"
#include "core/toolkit.h"

// The strip's controller: owns the state record and wires every event of
// the window, its buttons, its columns and its start-up timer to the routine
// that handles it. It never sees a widget, only the Toolkit.
class StripController final : public StripEvents {
public:
    explicit StripController(Toolkit& tk) : tk_(tk) {}

    FormState& state() { return S; }
    const FormState& state() const { return S; }

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload() override;
    void timStartup_Timer() override;

    void cmdLoad_Click() override;
    void cmdSave_Click() override;
    void cmdFront_Click() override;
    void cmdNoteNo_Click() override;
    void cmdMemoNo_Click() override;

    void rtbText_Click(int Index) override;
    void rtbText_GotFocus(int Index) override;
    void rtbText_LostFocus(int Index) override;
    void rtbText_MouseDown(int Index) override;
    void rtbText_OLEStartDrag(int Index, Qt::DropActions& AllowedEffects) override;

private:
    void SaveSettings();
    void ReloadLastFile();

    Toolkit& tk_;
    FormState S;
};
