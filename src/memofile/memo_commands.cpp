// SPDX-License-Identifier: MIT
#include "memofile/memo_commands.h"

#include <QDir>
#include <utility>
#include <vector>

#include "core/failure_policy.h"
#include "core/runtime_error.h"
#include "memofile/characters_not_kept.h"
#include "memofile/dialog_start_folder.h"
#include "memofile/memo_encoding.h"
#include "memofile/memo_file_bound.h"
#include "memofile/memo_line_codec.h"
#include "memofile/memo_texts.h"
#include "textfile/text_file.h"

// Every file is opened, used and closed inside one call: the reader and the
// writer close on leaving their scope, on success and on failure alike, so
// that a failure path finds every file closed before it runs. A failure on
// a failure path (the toolkit refusing a column text while the view is
// refreshed) ends the command there.
namespace memofile {

namespace {

// Slots 0 to lastSlot from the file's lines, in order; a missing line fails.
// `read` receives each text as it is stored. The file is read and written
// through memoLineCodec(), which restores and escapes the line breaks in the
// same pass as the code page conversion.
void readSlots(store::SlotStore& slotStore, int lastSlot, TextFileReader& file, QStringList& read) {
    for (int i = 0; i <= lastSlot; ++i) {
        slotStore.setText(i, file.readLine());
        read.append(slotStore.text(i));
    }
}

void writeSlots(const store::SlotStore& slotStore, int lastSlot, TextFileWriter& file) {
    QList<QStringView> lines;
    for (int i = 0; i <= lastSlot; ++i) lines << slotStore.text(i);
    file.writeLines(lines);
}

// Both readers: `choose` names the file (nothing after a cancel, which ends
// the command with no effect); the slots are read and note I shown. On any
// failure, the toolkit's included, the file is closed by then and note I is
// shown; after that `unreadable` hears of a file that could not be read at
// all or not to its end (not of one that simply has fewer lines). Gives the
// file once it opened, with the texts read.
template <typename Choose, typename Unreadable>
std::optional<LoadedFile> readIntoSlots(store::SlotStore& slotStore, int lastSlot, Toolkit& tk,
                                        Choose&& choose, Unreadable&& unreadable) {
    std::optional<QString> name;
    std::optional<LoadedFile> opened;
    bool fileFailed = false;
    const bool read = runGuarded([&] {
        name = choose();
        if (!name)
            return;
        try {
            TextFileReader file(*name, kMostMemoFileBytes, memoLineCodec());
            opened = LoadedFile{*name, {}};
            // The lines the slots take, cut at each LF when the file holds
            // no CR at all (one from a Unix editor; every line the save
            // writes ends in CR LF), in the encoding all of their bytes are
            // found to be in (memo_encoding.h).
            const LineEnds ends = file.lineEndsOfRest();
            TextFileReader lines = memoFileLines(file.readLineBytes(lastSlot + 1, ends),
                                                 memoLineCodec(), memoUtf8LineCodec());
            readSlots(slotStore, lastSlot, lines, opened->texts);
        } catch (const PastEndOfFile&) {
            throw;  // fewer lines than slots: the file itself was read
        } catch (const RuntimeError&) {
            fileFailed = true;
            throw;
        } catch (const std::bad_alloc&) {
            fileFailed = true;
            throw;
        }
        slotStore.showFirstNote(tk, tk);
    });
    if (!read)
        runGuarded([&] { slotStore.showFirstNote(tk, tk); });
    if (fileFailed)
        runGuarded([&] { unreadable(*name); });
    return opened;
}

// Characters the file cannot hold as typed are written only once the user
// has chosen so; nothing is asked when every character is kept. `readOtherwise`
// receives, slot by slot, whether the slot reads back from the file otherwise
// than it is, so that what the file reads back as is worked out without
// looking at every text again.
bool confirmCharactersNotKept(const store::SlotStore& slotStore, int lastSlot, Toolkit& tk,
                              std::vector<bool>& readOtherwise) {
    QList<QStringView> texts;
    for (int i = 0; i <= lastSlot; ++i) texts << slotStore.text(i);
    CharactersNotKept notKept;
    addCharactersNotKept(texts, notKept, &readOtherwise);
    return notKept.count == 0 ||
           tk.askToSaveAnyway(charactersNotKeptQuestion(notKept.count, notKept.first));
}

}  // namespace

std::optional<LoadedFile> loadChosenFile(store::SlotStore& slotStore, int lastSlot,
                                         const QString& lastFile, Toolkit& tk) {
    // A cancel leaves everything, typed text included.
    return readIntoSlots(
        slotStore, lastSlot, tk,
        [&] {
            return tk.askForOpenFile(dialogFilters(), kTextFilesFilter,
                                     dialogStartFolder(lastFile));
        },
        [&](const QString& name) {
            tk.showWarning(loadFailedWarning(QDir::toNativeSeparators(name)));
        });
}

std::optional<SavedFile> saveToChosenFile(store::SlotStore& slotStore, int lastSlot,
                                          const QString& lastFile, Toolkit& tk) {
    if (!runGuarded([&] { slotStore.storeColumns(tk); }))
        return std::nullopt;  // the slots do not hold what the columns show: nothing to save
    std::optional<QString> chosen;
    std::optional<SavedFile> created;
    const bool saved = runGuarded([&] {
        chosen = tk.askForSaveFile(dialogFilters(), kTextFilesFilter, dialogStartFolder(lastFile));
        if (!chosen)
            return;  // a cancel writes nothing; the columns stay stored
        std::vector<bool> readOtherwise;
        if (!confirmCharactersNotKept(slotStore, lastSlot, tk, readOtherwise)) {
            chosen.reset();
            return;  // cancelled as the dialog is
        }
        TextFileWriter file(*chosen, memoLineCodec());
        created = SavedFile{*chosen, std::nullopt};
        writeSlots(slotStore, lastSlot, file);
        QStringList texts;  // made before the commit, so that nothing fails after it
        for (int i = 0; i <= lastSlot; ++i)
            texts << memoTextAsReadBack(slotStore.text(i), readOtherwise[std::size_t(i)]);
        file.commit();
        created->readBack = std::move(texts);
    });
    // A failed save: the new file is gone with its writer and the old one is
    // as it was. The view does not change; the user learns that the save failed.
    if (!saved && chosen)
        runGuarded([&] { tk.showWarning(saveFailedWarning(QDir::toNativeSeparators(*chosen))); });
    return created;
}

std::optional<LoadedFile> reloadFile(const QString& path, store::SlotStore& slotStore, int lastSlot,
                                     Toolkit& tk) {
    // A memo file deleted on purpose is no error: the reload is silent.
    return readIntoSlots(
        slotStore, lastSlot, tk, [&] { return std::optional<QString>(path); },
        [](const QString&) {});
}

}  // namespace memofile
