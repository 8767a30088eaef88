// SPDX-License-Identifier: MIT
#include "controller/strip_controller.h"

#include <QDir>
#include <cstdio>

#include "core/failure_policy.h"
#include "core/termination_signals_held.h"
#include "core/twips.h"
#include "memofile/memo_commands.h"
#include "recovery/recovery_texts.h"
#include "recovery/work_keeper.h"
#include "settings/settings_location.h"
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
#include "window/column_selection.h"
#include "window/on_top_toggle.h"
#include "window/resize_pass.h"
#include "window/usable_size.h"
#include "window/window_placement.h"

// A handler without a failure path of its own lets nothing escape into the
// toolkit's event loop: a failure ends the handler where it happened.

// The settings file gives the memo file, the on-top switch (1 when it names
// none) and the window's place and size, applied in the file's order until
// the window refuses one: what it took before stays, the pairs after it are
// not applied. Then the window is brought onto the screen (out of a negative
// place, then onto the nearest screen when its title bar is off every
// screen) and the toggle lands on the stored stacking, which shows the
// window without activating it.
// A window that cannot know its place is left where the compositor puts it:
// what it reports is no place to correct.
void StripController::Form_Load() {
    const settings::SettingsLocation location = settings::settingsLocation(tk_.applicationFolder());
    const QString& settingsFile = location.path;
    if (!location.passedOver.isEmpty()) {
        const QByteArray line =
            QStringLiteral("norbea: passed over %1; the settings are kept in %2\n")
                .arg(location.passedOver, settingsFile)
                .toLocal8Bit();
        std::fputs(line.constData(), stderr);
    }
    keeper_ = std::make_unique<recovery::WorkKeeper>(settingsFile);
    keeper_->setWhenWritten([this] {
        QMetaObject::invokeMethod(
            &guiThread_, [this] { tellKeepingFailure(); }, Qt::QueuedConnection);
    });
    S.FrontSW = Int16(1);
    placeAtStart_ = {};
    runGuarded([&] {
        const SizeBefore before{tk_.windowWidth(), tk_.windowHeight()};
        for (const settings::SettingsPair& pair : settings::readSettings(settingsFile))
            applyStoredPair(pair, before);
    });
    runGuarded([&] {
        if (tk_.placeIsKnown()) {
            window::moveToCornerIfNegative(tk_);
            window::bringOntoScreenIfTitleBarIsOff(tk_);
        }
        S.FrontSW = window::switchBeforeStartupToggle(S.FrontSW);
        cmdFront_Click();
    });
}

// A place or size is set on the window as a 32-bit float, a height or width
// running the resize pass before its setter returns; a value the window
// refuses throws. A place is kept once the window took it.
void StripController::applyStoredPair(const settings::SettingsPair& pair,
                                      const SizeBefore& before) {
    using settings::SettingsKey;
    switch (pair.key) {
        case SettingsKey::MemoPath:
            S.BackFile = pair.memoPath;
            break;
        case SettingsKey::OnTopSwitch:
            S.FrontSW = pair.onTopSwitch;
            break;
        case SettingsKey::Top:
            tk_.setWindowTop(*pair.twips);
            placeAtStart_.top = *pair.twips;
            break;
        case SettingsKey::Left:
            tk_.setWindowLeft(*pair.twips);
            placeAtStart_.left = *pair.twips;
            break;
        case SettingsKey::Height:
            tk_.setWindowHeight(window::usableHeight(pair.twips, before.height));
            break;
        case SettingsKey::Width:
            tk_.setWindowWidth(window::usableWidth(pair.twips, before.width));
            break;
    }
}

void StripController::waitForKeeping() {
    if (keeper_)
        keeper_->finish();
}

void StripController::Form_Resize() {
    window::runResizePass(tk_, tk_);
}

// The work not yet saved is kept first: it is what the user would miss most.
// Once the settings file names the memo file shown, the recovery file no
// longer needs to.
// Work that cannot be kept (a full disk, a folder made read-only) would go
// with the strip: the user may save it to a memo file first; the close goes
// on whatever is chosen. A signal that comes meanwhile waits until the work
// is on the disk.
void StripController::Form_Unload() {
    {
        const TerminationSignalsHeld held;
        keepUnsavedWork(Wait::UntilWritten);
    }
    if (keeper_) {
        keeper_->failureToTell();
        if (const std::optional<QString> reason = keeper_->lastFailure()) {
            const QString question = recovery::keepingFailedAtCloseQuestion(
                QDir::toNativeSeparators(keeper_->folder()), *reason);
            bool save = false;
            runGuarded([&] { save = tk_.askToSaveAnyway(question); });
            if (save)
                cmdSave_Click();
        }
    }
    const TerminationSignalsHeld held;
    if (saveSettings() && keeper_) {
        keeper_->settingsNamed(S.BackFile);
        keepUnsavedWork(Wait::UntilWritten);
    }
}

// The memo file reloaded is the one the strip showed last, which work kept
// after the settings file was written may name; after the reload, the work
// a previous run kept for it comes back.
void StripController::timStartup_Timer() {
    S.MaxCnt = 49;
    if (keeper_)
        runGuarded([&] { S.BackFile = keeper_->memoFileToReload(S.BackFile); });
    reloadLastMemoFile();
    keepUnsavedWork(Wait::UntilWritten);  // the file goes when its texts are the memo file's
    runGuarded([&] { tk_.stopStartupTimer(); });
}

void StripController::timRecovery_Timer() {
    keepUnsavedWork(Wait::No);
}

// Both dialogs open in the folder of the memo file last loaded or saved, or
// named by the settings file.
// The work shown is kept before a load replaces it, and stays kept for its
// memo file; the loaded file's own kept work comes back. After a load or a
// save the recovery file follows at once: gone when the strip holds what the
// memo file holds, rewritten otherwise.
// A file that did not open leaves note I shown without the edits not
// stored: they come back from where they were just kept.
void StripController::cmdLoad_Click() {
    keepUnsavedWork(Wait::UntilWritten);
    QStringList before;
    runGuarded([&] { before = recovery::workingSet(S.slotStore, tk_, S.MaxCnt); });
    if (const auto loaded = memofile::loadChosenFile(S.slotStore, S.MaxCnt, S.BackFile, tk_)) {
        S.BackFile = loaded->path;
        showKeptWork(loaded->texts);
    } else if (keeper_ && keeper_->fileTexts()) {
        runGuarded([&] {
            if (recovery::workingSet(S.slotStore, tk_, S.MaxCnt) != before)
                showKeptWork(*keeper_->fileTexts());
        });
    }
    keepUnsavedWork(Wait::UntilWritten);
}
void StripController::cmdSave_Click() {
    if (const auto saved = memofile::saveToChosenFile(S.slotStore, S.MaxCnt, S.BackFile, tk_)) {
        S.BackFile = saved->path;
        if (keeper_)
            keeper_->saved(saved->path, saved->readBack);
    }
    keepUnsavedWork(Wait::UntilWritten);
}
void StripController::cmdFront_Click() {
    runGuarded([&] { window::toggleOnTop(S.FrontSW, tk_); });
}
void StripController::cmdNoteNo_Click() {
    runGuarded([&] { S.slotStore.step(store::Selector::Note, tk_, tk_); });
}
void StripController::cmdMemoNo_Click() {
    runGuarded([&] { S.slotStore.step(store::Selector::MemoGroup, tk_, tk_); });
}
void StripController::cmdNoteNo_Back() {
    runGuarded([&] { S.slotStore.step(store::Selector::Note, tk_, tk_, store::Direction::Back); });
}

void StripController::rtbText_Click(int Index) {
    runGuarded([&] { window::focusAndSelectAll(tk_, Index); });
}
void StripController::rtbText_GotFocus(int Index) {
    runGuarded([&] { window::selectAll(tk_, Index); });
}
void StripController::rtbText_LostFocus(int Index) {
    runGuarded([&] { window::clearSelection(tk_, Index); });
}
void StripController::rtbText_MouseDown(int Index) {
    runGuarded([&] { window::focusAndSelectAll(tk_, Index); });
}
// The work is kept a moment after an edit, not at every key.
void StripController::rtbText_Change(int /*Index*/) {
    if (keeper_ && keeper_->started())
        runGuarded([&] { tk_.startRecoveryTimer(); });
}
Qt::DropActions StripController::rtbText_OLEStartDrag(int /*Index*/) {
    return window::kAllowedDragEffects;
}

// The find line looks through the snippets and changes none: a snippet found
// on another note is shown as the note button shows it (the columns stored
// first), and its column takes the focus with the text found selected.
void StripController::txtFind_Change(const QString& text) {
    runGuarded([&] {
        search_.lookFor(text, S.slotStore.note());
        tk_.showFoundCount(search_.snippetsHolding(S.slotStore, tk_));
    });
}
void StripController::txtFind_FindNext() {
    runGuarded([&] {
        const std::optional<store::SnippetPlace> found = search_.findNext(S.slotStore, tk_);
        if (!found) {
            tk_.showFoundCount(0);
            return;
        }
        if (found->note != S.slotStore.note())
            S.slotStore.showNote(found->note, tk_, tk_);
        tk_.focusColumn(found->column);
        tk_.selectColumnPart(found->column, found->range.start, found->range.length);
    });
}

// Shut-down has no failure path: a failure while writing ends the writing and
// the program ends as it was ending.
// A window lower than 720 twips is minimized and reports the height of its
// caption alone: nothing is written, and a file of an earlier run stays as it
// was. Otherwise each of the window's values is read in the order of the
// file's lines. Where the window cannot know its place, what it reports is no
// place on the screen (Qt's Wayland windows report their decoration's
// offset): the place the file gave at start is written back instead.
bool StripController::saveSettings() {
    bool written = false;
    runGuarded([&] {
        const QString settingsFile = settings::settingsFilePath(tk_.applicationFolder());
        if (tk_.windowHeight() < kMinWindowHeight)
            return;
        const bool placeKnown = tk_.placeIsKnown();
        settings::SettingsToWrite values{S.BackFile, S.FrontSW};
        values.top = placeKnown ? tk_.windowTop() : placeAtStart_.top;
        values.left = placeKnown ? tk_.windowLeft() : placeAtStart_.left;
        values.height = tk_.windowHeight();
        values.width = tk_.windowWidth();
        settings::writeSettings(settingsFile, values);
        written = true;
    });
    return written;
}

// The reload handles its own failures and always ends with note I shown.
void StripController::reloadLastMemoFile() {
    const auto reloaded = memofile::reloadFile(S.BackFile, S.slotStore, S.MaxCnt, tk_);
    showKeptWork(reloaded ? reloaded->texts : QStringList());
}

// The memo file just read is what the strip shows now; the work kept for it
// comes back over it.
void StripController::showKeptWork(const QStringList& read) {
    if (!keeper_)
        return;
    runGuarded([&] {
        const QStringList texts = recovery::memoTextsAsRead(read, S.MaxCnt);
        const std::vector<recovery::KeptText> kept = keeper_->showFile(S.BackFile, texts);
        recovery::bringBackKeptWork(kept, texts, S.slotStore, tk_);
    });
}

// Told once, when a write of the keeper's thread failed, until one goes well.
void StripController::tellKeepingFailure() {
    if (!keeper_)
        return;
    if (const std::optional<QString> reason = keeper_->failureToTell())
        runGuarded([&] {
            tk_.showWarning(recovery::keepingFailedWarning(
                QDir::toNativeSeparators(keeper_->folder()), *reason));
        });
}

// A file that cannot be written is tried again at the next edit and at the
// close.
void StripController::keepUnsavedWork(Wait wait) {
    if (!keeper_)
        return;
    runGuarded([&] {
        keeper_->keep(recovery::workingSnapshots(S.slotStore, tk_, S.MaxCnt));
        if (wait == Wait::UntilWritten)
            keeper_->finish();
    });
}
