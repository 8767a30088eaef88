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

// Both dialogs open in the folder of `lastFile`, the memo file last loaded or
// saved or named by the settings file (dialog_start_folder.h).

// Asks for a file, reads the slots from it and shows note I of group A; when
// the file cannot be read to its end, note I is shown all the same, and then
// a warning unless the file merely has fewer lines. Gives the file once it
// opened, even when reading it failed later; nothing otherwise. `read`, when
// given, receives the texts read from the file, slot 0 first.
std::optional<QString> loadChosenFile(store::SlotStore& slotStore, int lastSlot,
                                      const QString& lastFile, Toolkit& tk,
                                      QStringList* read = nullptr);

// Stores the columns, asks for a file and writes the slots to it. When the
// slots hold characters the file cannot hold as typed, asks first whether to
// save all the same; a no ends the command as a cancelled dialog does. Gives
// the file once it was created, even when writing it failed later; nothing
// otherwise. `written`, when given, receives the texts the file reads back
// as once it replaced the old one, and is left as it was when it did not.
std::optional<QString> saveToChosenFile(store::SlotStore& slotStore, int lastSlot,
                                        const QString& lastFile, Toolkit& tk,
                                        std::optional<QStringList>* written = nullptr);

// Reads the slots from `path` and shows note I of group A; shows note I all
// the same when the file cannot be read. `read` as for the load.
void reloadFile(const QString& path, store::SlotStore& slotStore, int lastSlot, Toolkit& tk,
                QStringList* read = nullptr);

}  // namespace memofile
