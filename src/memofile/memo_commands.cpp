#include "memofile/memo_commands.h"

#include <QDir>
#include <new>
#include <optional>
#include <utility>

#include "app/runtime_error.h"
#include "memofile/line_break_escape.h"
#include "memofile/memo_texts.h"
#include "platform/text_file.h"
#include "store/slot_store.h"

// Every file is opened, used and closed inside one call: the reader and the
// writer close on leaving their scope, on success and on failure alike, so
// that a failure path finds every file closed before it runs. A failure on
// a failure path (the toolkit refusing a column text while the view is
// refreshed) ends the command there; nothing escapes into the event loop.
namespace memofile {

namespace {

constexpr int kTextFileFilter = 2;  // "テキストファイル (*.txt)", counted from 1

// A larger file is refused as one that cannot be read. Fifty typed snippets
// take kilobytes, so 256 MB is far beyond any memo; reading that much takes
// about a gigabyte at most (the bytes of the longest line, read in growing
// pieces, and the slots' texts at two bytes a character).
constexpr qint64 kMostMemoFileBytes = qint64(256) * 1024 * 1024;

// Sets up the dialog as both commands do and shows it; false when the user
// cancelled it.
bool askForFile(Toolkit& tk, Dialog dialog) {
    tk.setDialogFilter(dialog, dialogFilter());
    tk.setDialogFilterIndex(dialog, kTextFileFilter);
    return dialog == Dialog::CommonDialog1 ? tk.showOpen(dialog) : tk.showSave(dialog);
}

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

// Runs a failure path's steps; a failure among them ends the path.
template <typename Steps>
void runFailurePath(Steps&& steps) {
    try {
        steps();
    } catch (const RuntimeError&) {
    } catch (const std::bad_alloc&) {
    }
}

// Both readers: `choose` names the file (nothing after a cancel, which ends
// the command with no effect), `opened` hears once it is open; slots 0 to
// MaxCnt are read and note I shown. On any failure, the toolkit's included
// (paths L and R), the file is closed by then and the view refreshed; after
// that `unreadable` hears of a file that could not be read at all or not to
// its end (not of one that simply has fewer lines).
template <typename Choose, typename Opened, typename Unreadable>
void readIntoSlots(FormState& S, Toolkit& tk, Choose&& choose, Opened&& opened,
                   Unreadable&& unreadable) {
    std::optional<QString> name;
    bool reading = false;
    bool fileFailed = false;
    try {
        name = choose();
        if (!name)
            return;
        reading = true;
        TextFileReader file(*name, kMostMemoFileBytes);
        opened(*name);
        readSlots(S, file);
        reading = false;
        store::RefreshView(S, tk);
        return;
    } catch (const RuntimeError& e) {
        fileFailed = reading && e.kind() != ErrorKind::PastEndOfFile;
    } catch (const std::bad_alloc&) {
        fileFailed = reading;
    }
    runFailurePath([&] { store::RefreshView(S, tk); });
    if (fileFailed)
        runFailurePath([&] { unreadable(*name); });
}

}  // namespace

void cmdLoad_Click(FormState& S, Toolkit& tk) {
    readIntoSlots(
        S, tk,
        [&]() -> std::optional<QString> {
            if (!askForFile(tk, Dialog::CommonDialog1))
                return std::nullopt;  // a cancel leaves everything, typed text included
            return tk.dialogFileName(Dialog::CommonDialog1);
        },
        // BackFile names the file once it has opened, even when reading it fails later.
        [&](const QString& name) { S.BackFile = name; },
        [&](const QString& name) {
            tk.showWarning(loadFailedWarning(QDir::toNativeSeparators(name)));
        });
}

void cmdSave_Click(FormState& S, Toolkit& tk) {
    bool storedVisibleNote = false;
    runFailurePath([&] {
        store::StoreVisibleNote(S, tk);
        storedVisibleNote = true;
    });
    if (!storedVisibleNote)
        return;  // the slots do not hold what the columns show: nothing to save
    QString name;
    bool fileChosen = false;
    try {
        if (!askForFile(tk, Dialog::CommonDialog2))
            return;  // a cancel writes nothing; the columns stay stored
        name = tk.dialogFileName(Dialog::CommonDialog2);
        fileChosen = true;
        TextFileWriter file(name);
        S.BackFile = name;
        writeSlots(S, file);
        file.commit();
        return;
    } catch (const RuntimeError&) {
    } catch (const std::bad_alloc&) {
    }
    // Path S: the new file is gone with its writer and the old one is as it
    // was. The view does not change; the user learns that the save failed.
    if (fileChosen)
        runFailurePath([&] { tk.showWarning(saveFailedWarning(QDir::toNativeSeparators(name))); });
}

void ReloadLastFile(FormState& S, Toolkit& tk) {
    readIntoSlots(
        S, tk, [&]() -> std::optional<QString> { return S.BackFile; },
        [](const QString&) {},   // BackFile stays as it is
        [](const QString&) {});  // a memo file deleted on purpose is no error: silent
}

}  // namespace memofile
