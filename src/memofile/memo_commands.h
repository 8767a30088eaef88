// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/toolkit.h"
#include "store/slot_store.h"

// The three commands that move slots 0 to lastSlot between the store and a
// memo file. A cancelled dialog ends a command with no effect (the save has
// stored the columns by then); a save that does not reach its file leaves the
// old one as it was and shows a warning; so does a load from the dialog whose
// file cannot be read (after note I is shown); every other failure, the
// reload's included, is silent. Nothing escapes any of them.
namespace memofile {

// What a load or a reload opened and read: the file, and the texts read
// from it, slot 0 first; fewer than the slots when the file has fewer lines
// or could not be read to its end.
struct LoadedFile {
    QString path;
    QStringList texts;
};

// What a save created: the file, and the texts it reads back as once it
// replaced the old one; nothing for those when the writing failed after the
// file was created (the old file is then as it was).
struct SavedFile {
    QString path;
    std::optional<QStringList> readBack;
};

// Both dialogs open in the folder of `lastFile`, the memo file last loaded or
// saved or named by the settings file (dialog_start_folder.h).

// Asks for a file, reads the slots from it and shows note I of group A; when
// the file cannot be read to its end, note I is shown all the same, and then
// a warning unless the file merely has fewer lines. Gives the file once it
// opened, even when reading it failed later, with what was read of it;
// nothing otherwise.
std::optional<LoadedFile> loadChosenFile(store::SlotStore& slotStore, int lastSlot,
                                         const QString& lastFile, Toolkit& tk);

// Stores the columns, asks for a file and writes the slots to it. When the
// slots hold characters the file cannot hold as typed, asks first whether to
// save all the same; a no ends the command as a cancelled dialog does. Gives
// the file once it was created, even when writing it failed later; nothing
// otherwise.
std::optional<SavedFile> saveToChosenFile(store::SlotStore& slotStore, int lastSlot,
                                          const QString& lastFile, Toolkit& tk);

// Reads the slots from `path` and shows note I of group A; shows note I all
// the same when the file cannot be read. Gives what it read as the load does.
std::optional<LoadedFile> reloadFile(const QString& path, store::SlotStore& slotStore, int lastSlot,
                                     Toolkit& tk);

}  // namespace memofile
