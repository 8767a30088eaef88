// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/event_handlers.h"
#include "core/int16.h"
#include "core/toolkit.h"
#include "recovery/work_keeper.h"
#include "settings/settings_reader.h"
#include "store/slot_store.h"
#include "store/snippet_search.h"

// What the strip's handlers share from event to event, empty or 0 when the
// window is created.
struct HandlerState {
    QString BackFile;  // the memo file last loaded or saved, or named by the settings file
    Int16 FrontSW;     // always on top: 1 on top, -1 normal; read from the settings file
    int MaxCnt = 0;    // the last slot the memo file holds (49 once the strip has started)
    // SlotText, its slots' texts (text(i)); NoteNo, the note shown (note());
    // MemoNo, the memo group shown (memoGroup())
    store::SlotStore slotStore;
};

// The strip's controller: owns the state and wires every event of the
// window, its buttons, its columns and its start-up timer to the routine
// that handles it, giving each the part of the state and of the toolkit it
// works on. It never sees a widget, only the Toolkit.
class StripController final : public EventHandlers {
public:
    explicit StripController(Toolkit& tk) : tk_(tk) {}

    HandlerState& state() { return S; }
    const HandlerState& state() const { return S; }

    // Returns once the work kept so far is on the disk (the keeping runs on
    // a thread of its own).
    void waitForKeeping();

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload() override;
    void timStartup_Timer() override;
    void timRecovery_Timer() override;

    void cmdLoad_Click() override;
    void cmdSave_Click() override;
    void cmdFront_Click() override;
    void cmdNoteNo_Click() override;
    void cmdMemoNo_Click() override;
    void cmdNoteNo_Back() override;

    void rtbText_Click(int Index) override;
    void rtbText_GotFocus(int Index) override;
    void rtbText_LostFocus(int Index) override;
    void rtbText_MouseDown(int Index) override;
    void rtbText_Change(int Index) override;
    Qt::DropActions rtbText_OLEStartDrag(int Index) override;

    void txtFind_Change(const QString& text) override;
    void txtFind_FindNext() override;

private:
    // The window's width and height before the settings file was read.
    struct SizeBefore {
        double width, height;
    };
    void applyStoredPair(const settings::SettingsPair& pair, const SizeBefore& before);
    bool saveSettings();
    void reloadLastMemoFile();
    void showKeptWork(const QStringList& read);
    enum class Wait { No, UntilWritten };
    void keepUnsavedWork(Wait wait);
    void tellKeepingFailure();

    Toolkit& tk_;
    HandlerState S;
    // What the keeper's thread asks of this one is queued here: gone with
    // the controller, a call not yet run goes with it. Made before the
    // keeper, it outlives the keeper's last writes, which post to it.
    QObject guiThread_;
    // The work not yet saved, kept beside the settings file; made once the
    // settings file is known.
    std::unique_ptr<recovery::WorkKeeper> keeper_;
    // The window's Top and Left as the settings file gave them at start-up,
    // in twips (0 for a value the file did not give, or no file): written
    // back at shut-down where the window cannot know its place, so that the
    // place kept in the file outlives a run that could neither see nor set it.
    struct PlaceAtStart {
        double top = 0;
        double left = 0;
    };
    PlaceAtStart placeAtStart_;
    // What the find line looks for, and where its next find begins.
    store::SnippetSearch search_;
};
