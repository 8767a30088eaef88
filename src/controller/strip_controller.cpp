#include "controller/strip_controller.h"

#include "core/failure_policy.h"
#include "memofile/memo_commands.h"
#include "settings/settings_file.h"
#include "store/slot_store.h"
#include "strip/column_selection.h"
#include "strip/on_top_toggle.h"
#include "strip/resize_pass.h"

// A handler without a failure path of its own lets nothing escape into the
// toolkit's event loop: a failure ends the handler where it happened.

void StripController::Form_Load() {
    S.FrontSW = 1;
    // A failure stops the reading; what it applied stays, the closing steps run.
    runGuarded([&] { settings::ReadSettings(S, tk_); });
    runGuarded([&] {
        settings::PlacementCheck(tk_);
        S.FrontSW = strip::switchBeforeStartupToggle(S.FrontSW);
        cmdFront_Click();
    });
    // Every file the settings step opened is closed by the time it returns.
}

void StripController::Form_Resize() {
    strip::runResizePass(tk_, tk_);
}

void StripController::Form_Unload() {
    SaveSettings();
}

void StripController::timStartup_Timer() {
    S.MaxCnt = 49;
    ReloadLastFile();
    runGuarded([&] { tk_.stopStartupTimer(); });
}

void StripController::cmdLoad_Click() {
    memofile::cmdLoad_Click(S, tk_);
}
void StripController::cmdSave_Click() {
    memofile::cmdSave_Click(S, tk_);
}
void StripController::cmdFront_Click() {
    runGuarded([&] { strip::toggleOnTop(S.FrontSW, tk_); });
}
void StripController::cmdNoteNo_Click() {
    runGuarded([&] { store::cmdNoteNo_Click(S, tk_); });
}
void StripController::cmdMemoNo_Click() {
    runGuarded([&] { store::cmdMemoNo_Click(S, tk_); });
}

void StripController::rtbText_Click(int Index) {
    runGuarded([&] { strip::focusAndSelectAll(tk_, Index); });
}
void StripController::rtbText_GotFocus(int Index) {
    runGuarded([&] { strip::selectAll(tk_, Index); });
}
void StripController::rtbText_LostFocus(int Index) {
    runGuarded([&] { strip::clearSelection(tk_, Index); });
}
void StripController::rtbText_MouseDown(int Index) {
    runGuarded([&] { strip::focusAndSelectAll(tk_, Index); });
}
void StripController::rtbText_OLEStartDrag(int /*Index*/, Qt::DropActions& AllowedEffects) {
    AllowedEffects = strip::kAllowedDragEffects;
}

// Shut-down has no failure path: a failure while writing ends the writing and
// the program ends as it was ending.
void StripController::SaveSettings() {
    runGuarded([&] { settings::SaveSettings(S, tk_); });
}

// The reload handles its own failures and always ends with the view refreshed.
void StripController::ReloadLastFile() {
    runGuarded([&] { memofile::ReloadLastFile(S, tk_); });
}
