#include "app/frm_tovari.h"

#include "app/runtime_error.h"
#include "memofile/memo_commands.h"
#include "settings/front_toggle.h"
#include "settings/settings_file.h"
#include "store/slot_store.h"
#include "ui/column_box.h"
#include "ui/form_resize.h"

namespace {

// A handler without a failure path of its own lets nothing escape into the
// toolkit's event loop: a failure ends the handler where it happened.
template <typename Body>
void dropFailures(Body&& body) {
    try {
        body();
    } catch (const RuntimeError&) {
    }
}

}  // namespace

void frmTovari::Form_Load() {
    S.FrontSW = 1;
    try {
        settings::ReadSettings(S, tk_);
    } catch (const RuntimeError&) {
        // The reading stops here; what it applied stays, the closing steps run.
    }
    dropFailures([&] {
        settings::PlacementCheck(tk_);
        settings::PreNegateFrontSW(S);
        cmdFront_Click();
    });
    // Every file the settings step opened is closed by the time it returns.
}

void frmTovari::Form_Resize() {
    ui::Form_Resize(tk_);
}

void frmTovari::Form_Unload(int16_t& /*Cancel*/) {
    SaveSettings();
}

void frmTovari::timStartup_Timer() {
    S.MaxCnt = 49;
    ReloadLastFile();
    dropFailures([&] { tk_.setTimerInterval(0); });
}

void frmTovari::cmdLoad_Click() {
    memofile::cmdLoad_Click(S, tk_);
}
void frmTovari::cmdSave_Click() {
    memofile::cmdSave_Click(S, tk_);
}
void frmTovari::cmdFront_Click() {
    dropFailures([&] { settings::cmdFront_Click(S, tk_); });
}
void frmTovari::cmdNoteNo_Click() {
    dropFailures([&] { store::cmdNoteNo_Click(S, tk_); });
}
void frmTovari::cmdMemoNo_Click() {
    dropFailures([&] { store::cmdMemoNo_Click(S, tk_); });
}

void frmTovari::rtbText_Click(int16_t Index) {
    dropFailures([&] { ui::rtbText_Click(tk_, Index); });
}
void frmTovari::rtbText_GotFocus(int16_t Index) {
    dropFailures([&] { ui::rtbText_GotFocus(tk_, Index); });
}
void frmTovari::rtbText_LostFocus(int16_t Index) {
    dropFailures([&] { ui::rtbText_LostFocus(tk_, Index); });
}
void frmTovari::rtbText_MouseDown(int16_t Index, int16_t /*Button*/, int16_t /*Shift*/, float /*x*/,
                                  float /*y*/) {
    dropFailures([&] { ui::rtbText_MouseDown(tk_, Index); });
}
void frmTovari::rtbText_OLEStartDrag(int16_t Index, DragData& Data, int32_t& AllowedEffects) {
    ui::rtbText_OLEStartDrag(Index, Data, AllowedEffects);
}

// Shut-down has no failure path: a failure while writing ends the writing and
// the program ends as it was ending.
void frmTovari::SaveSettings() {
    dropFailures([&] { settings::SaveSettings(S, tk_); });
}

// The reload handles its own failures and always ends with the view refreshed.
void frmTovari::ReloadLastFile() {
    dropFailures([&] { memofile::ReloadLastFile(S, tk_); });
}
