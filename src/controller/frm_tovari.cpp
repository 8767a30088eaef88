#include "controller/frm_tovari.h"

#include "core/failure_policy.h"
#include "memofile/memo_commands.h"
#include "settings/settings_file.h"
#include "store/slot_store.h"
#include "strip/column_selection.h"
#include "strip/form_resize.h"
#include "strip/on_top_toggle.h"

// A handler without a failure path of its own lets nothing escape into the
// toolkit's event loop: a failure ends the handler where it happened.

void frmTovari::Form_Load() {
    S.FrontSW = 1;
    // A failure stops the reading; what it applied stays, the closing steps run.
    runGuarded([&] { settings::ReadSettings(S, tk_); });
    runGuarded([&] {
        settings::PlacementCheck(tk_);
        strip::PreNegateFrontSW(S);
        cmdFront_Click();
    });
    // Every file the settings step opened is closed by the time it returns.
}

void frmTovari::Form_Resize() {
    strip::Form_Resize(tk_);
}

void frmTovari::Form_Unload(int16_t& /*Cancel*/) {
    SaveSettings();
}

void frmTovari::timStartup_Timer() {
    S.MaxCnt = 49;
    ReloadLastFile();
    runGuarded([&] { tk_.setTimerInterval(0); });
}

void frmTovari::cmdLoad_Click() {
    memofile::cmdLoad_Click(S, tk_);
}
void frmTovari::cmdSave_Click() {
    memofile::cmdSave_Click(S, tk_);
}
void frmTovari::cmdFront_Click() {
    runGuarded([&] { strip::cmdFront_Click(S, tk_); });
}
void frmTovari::cmdNoteNo_Click() {
    runGuarded([&] { store::cmdNoteNo_Click(S, tk_); });
}
void frmTovari::cmdMemoNo_Click() {
    runGuarded([&] { store::cmdMemoNo_Click(S, tk_); });
}

void frmTovari::rtbText_Click(int16_t Index) {
    runGuarded([&] { strip::rtbText_Click(tk_, Index); });
}
void frmTovari::rtbText_GotFocus(int16_t Index) {
    runGuarded([&] { strip::rtbText_GotFocus(tk_, Index); });
}
void frmTovari::rtbText_LostFocus(int16_t Index) {
    runGuarded([&] { strip::rtbText_LostFocus(tk_, Index); });
}
void frmTovari::rtbText_MouseDown(int16_t Index, int16_t /*Button*/, int16_t /*Shift*/, float /*x*/,
                                  float /*y*/) {
    runGuarded([&] { strip::rtbText_MouseDown(tk_, Index); });
}
void frmTovari::rtbText_OLEStartDrag(int16_t Index, DragData& Data, int32_t& AllowedEffects) {
    strip::rtbText_OLEStartDrag(Index, Data, AllowedEffects);
}

// Shut-down has no failure path: a failure while writing ends the writing and
// the program ends as it was ending.
void frmTovari::SaveSettings() {
    runGuarded([&] { settings::SaveSettings(S, tk_); });
}

// The reload handles its own failures and always ends with the view refreshed.
void frmTovari::ReloadLastFile() {
    runGuarded([&] { memofile::ReloadLastFile(S, tk_); });
}
