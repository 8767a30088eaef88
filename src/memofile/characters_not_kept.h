// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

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

// What `text` reads back as from a memo file that a save wrote it to: the
// characters not kept replaced, and a line break wherever the file's escape
// for one stands. `holdsCharactersNotKept` is what addCharactersNotKept
// found of it.
QString memoTextAsReadBack(const QString& text, bool holdsCharactersNotKept);

}  // namespace memofile
