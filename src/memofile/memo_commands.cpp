#include "memofile/memo_commands.h"

#include <QDir>
#include <optional>
#include <utility>

#include "core/failure_policy.h"
#include "memofile/line_break_escape.h"
#include "memofile/memo_texts.h"
#include "store/slot_store.h"
#include "textfile/text_file.h"

// Every file is opened, used and closed inside one call: the reader and the
// writer close on leaving their scope, on success and on failure alike, so
// that a failure path finds every file closed before it runs. A failure on
// a failure path (the toolkit refusing a column text while the view is
// refreshed) ends the command there; nothing escapes into the event loop.
namespace memofile {

namespace {

// Slots 0 to MaxCnt from the file's lines, in order; a missing line fails.
void readSlots(FormState& S, TextFileReader& file) {
    for (S.Idx = 0; S.Idx <= S.MaxCnt; ++S.Idx) {
        S.InpText = file.readLine();
        S.InpText = RestoreLineBreaks(std::move(S.InpText));
        S.SlotText[S.Idx] = S.InpText;
    }
}

void writeSlots(FormState& S, TextFileWriter& file) {
    for (S.Idx = 0; S.Idx <= S.MaxCnt; ++S.Idx) {
        S.OutText = S.SlotText[S.Idx];
        S.OutText = EscapeLineBreaks(S.OutText);
        file.writeLine(S.OutText);
    }
}

// Both readers: `choose` names the file (nothing after a cancel, which ends
// the command with no effect), `opened` hears once it is open; slots 0 to
// MaxCnt are read and note I shown. On any failure, the toolkit's included,
// the file is closed by then and the view refreshed.
template <typename Choose, typename Opened>
void readIntoSlots(FormState& S, Toolkit& tk, Choose&& choose, Opened&& opened) {
    const bool read = runGuarded([&] {
        const std::optional<QString> name = choose();
        if (!name)
            return;
        TextFileReader file(*name);
        opened(*name);
        readSlots(S, file);
        store::RefreshView(S, tk);
    });
    if (!read)
        runGuarded([&] { store::RefreshView(S, tk); });
}

}  // namespace

void cmdLoad_Click(FormState& S, Toolkit& tk) {
    readIntoSlots(
        S, tk,
        // A cancel leaves everything, typed text included.
        [&] { return tk.askForOpenFile(dialogFilters(), kTextFilesFilter); },
        // BackFile names the file once it has opened, even when reading it fails later.
        [&](const QString& name) { S.BackFile = name; });
}

void cmdSave_Click(FormState& S, Toolkit& tk) {
    if (!runGuarded([&] { store::StoreVisibleNote(S, tk); }))
        return;  // the slots do not hold what the columns show: nothing to save
    QString name;
    bool fileChosen = false;
    const bool saved = runGuarded([&] {
        const std::optional<QString> chosen = tk.askForSaveFile(dialogFilters(), kTextFilesFilter);
        if (!chosen)
            return;  // a cancel writes nothing; the columns stay stored
        name = *chosen;
        fileChosen = true;
        TextFileWriter file(name);
        S.BackFile = name;
        writeSlots(S, file);
        file.commit();
    });
    // A failed save: the new file is gone with its writer and the old one is
    // as it was. The view does not change; the user learns that the save failed.
    if (!saved && fileChosen)
        runGuarded([&] { tk.showWarning(saveFailedWarning(QDir::toNativeSeparators(name))); });
}

void ReloadLastFile(FormState& S, Toolkit& tk) {
    readIntoSlots(
        S, tk, [&]() -> std::optional<QString> { return S.BackFile; },
        [](const QString&) {});  // BackFile stays as it is
}

}  // namespace memofile
