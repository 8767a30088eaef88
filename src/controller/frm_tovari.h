#pragma once

#include "core/form_events.h"
#include "core/state.h"
#include "core/toolkit.h"

// The strip window's logic: owns the state record and wires every event of
// the window, its buttons, its columns and its start-up timer to the routine
// that handles it. It never sees a widget, only the Toolkit.
class frmTovari final : public FormEvents {
public:
    explicit frmTovari(Toolkit& tk) : tk_(tk) {}

    FormState& state() { return S; }
    const FormState& state() const { return S; }

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int16_t& Cancel) override;
    void timStartup_Timer() override;

    void cmdLoad_Click() override;
    void cmdSave_Click() override;
    void cmdFront_Click() override;
    void cmdNoteNo_Click() override;
    void cmdMemoNo_Click() override;

    void rtbText_Click(int16_t Index) override;
    void rtbText_GotFocus(int16_t Index) override;
    void rtbText_LostFocus(int16_t Index) override;
    void rtbText_MouseDown(int16_t Index, int16_t Button, int16_t Shift, float x, float y) override;
    void rtbText_OLEStartDrag(int16_t Index, DragData& Data, int32_t& AllowedEffects) override;

private:
    void SaveSettings();
    void ReloadLastFile();

    Toolkit& tk_;
    FormState S;
};
