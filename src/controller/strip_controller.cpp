#include "controller/strip_controller.h"

#include "core/failure_policy.h"
#include "memofile/memo_commands.h"
#include "settings/settings_location.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "strip/column_selection.h"
#include "strip/on_top_toggle.h"
#include "strip/resize_pass.h"
#include "strip/window_placement.h"

// A handler without a failure path of its own lets nothing escape into the
// toolkit's event loop: a failure ends the handler where it happened.

// The settings file gives the memo file, the on-top switch (1 when it names
// none) and the window's place and size, each applied as it is read; then
// the window is brought onto the screen (out of a negative place, then onto
// the nearest screen when its title bar is off every screen) and the toggle
// lands on the stored stacking, which shows the window without activating it.
// A window that cannot know its place is left where the compositor puts it:
// what it reports is no place to correct.
void StripController::Form_Load() {
    const settings::StoredSettings stored =
        settings::readSettings(settings::settingsFilePath(tk_.applicationFolder()), tk_);
    if (stored.memoPath)
        S.BackFile = *stored.memoPath;
    S.FrontSW = stored.onTopSwitch.value_or(Int16(1));
    placeAtStart_ = {stored.top.value_or(0), stored.left.value_or(0)};
    runGuarded([&] {
        if (tk_.placeIsKnown()) {
            strip::moveToCornerIfNegative(tk_);
            strip::bringOntoScreenIfTitleBarIsOff(tk_);
        }
        S.FrontSW = strip::switchBeforeStartupToggle(S.FrontSW);
        cmdFront_Click();
    });
}

void StripController::Form_Resize() {
    strip::runResizePass(tk_, tk_);
}

void StripController::Form_Unload() {
    saveSettings();
}

void StripController::timStartup_Timer() {
    S.MaxCnt = 49;
    reloadLastMemoFile();
    runGuarded([&] { tk_.stopStartupTimer(); });
}

// Both dialogs open in the folder of the memo file last loaded or saved, or
// named by the settings file.
void StripController::cmdLoad_Click() {
    if (const auto opened = memofile::loadChosenFile(S.slotStore, S.MaxCnt, S.BackFile, tk_))
        S.BackFile = *opened;
}
void StripController::cmdSave_Click() {
    if (const auto created = memofile::saveToChosenFile(S.slotStore, S.MaxCnt, S.BackFile, tk_))
        S.BackFile = *created;
}
void StripController::cmdFront_Click() {
    runGuarded([&] { strip::toggleOnTop(S.FrontSW, tk_); });
}
void StripController::cmdNoteNo_Click() {
    runGuarded([&] { S.slotStore.step(store::Selector::Note, tk_, tk_); });
}
void StripController::cmdMemoNo_Click() {
    runGuarded([&] { S.slotStore.step(store::Selector::MemoGroup, tk_, tk_); });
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
void StripController::saveSettings() {
    runGuarded([&] {
        settings::writeSettings(settings::settingsFilePath(tk_.applicationFolder()), S.BackFile,
                                S.FrontSW, tk_, placeAtStart_);
    });
}

// The reload handles its own failures and always ends with note I shown.
void StripController::reloadLastMemoFile() {
    memofile::reloadFile(S.BackFile, S.slotStore, S.MaxCnt, tk_);
}
