// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <vector>

// Which characters a memo file in code page 932 cannot hold as they are: a
// save writes them as Windows does, as a best fit ("é" as "e", "〜" as "～")
// or as "?" (an emoji, any character beyond the Basic Multilingual Plane), so
// they do not read back as typed.
namespace memofile {

struct CharactersNotKept {
    qsizetype count = 0;  // characters; a surrogate pair is one
    QString first;        // the first of them, as typed
};

// Adds those of `text` to `found`.
void addCharactersNotKept(QStringView text, CharactersNotKept& found);
// Adds those of all `texts`, in order, to `found`; gives for each text
// whether it holds any. With `readOtherwise`, tells in the same pass for each
// text whether it reads back from the file otherwise than it is: it holds a
// character not kept, a lone CR or the file's escape for a line break. Long
// texts, and many, are looked through on several threads at once.
std::vector<bool> addCharactersNotKept(const QList<QStringView>& texts, CharactersNotKept& found,
                                       std::vector<bool>* readOtherwise = nullptr);

// What `text` reads back as from a memo file that a save wrote it to: the
// characters not kept replaced, and a line break wherever the file's escape
// for one stands or a lone CR stood. `readsOtherwise` is what
// addCharactersNotKept told of it; false gives the text itself.
QString memoTextAsReadBack(const QString& text, bool readsOtherwise);

}  // namespace memofile
