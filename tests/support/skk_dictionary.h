// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>

// The words of Debian's skkdic package (SKK-JISYO.L, EUC-JP): every reading
// and every candidate, without the notes after ";", each once, sorted.
// Japanese text that nobody here wrote, in the thousands of its kanji and
// kana. Empty when the dictionary is not installed or does not decode.
namespace skkdictionary {

inline const char* const kPath = "/usr/share/skk/SKK-JISYO.L";

inline QStringList words() {
    QFile file(QString::fromLatin1(kPath));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder eucJp("EUC-JP", QStringDecoder::Flag::Stateless);
    if (!eucJp.isValid())
        return {};
    const QString text = eucJp(file.readAll());
    if (eucJp.hasError())
        return {};
    QSet<QString> found;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.startsWith(u';'))
            continue;  // a comment
        // "reading /candidate;note/candidate/"
        const qsizetype space = line.indexOf(u" /");
        if (space <= 0)
            continue;
        found.insert(line.left(space).toString());
        for (QStringView candidate : line.sliced(space + 2).split(u'/')) {
            candidate = candidate.left(candidate.indexOf(u';'));  // the whole when -1
            if (!candidate.isEmpty())
                found.insert(candidate.toString());
        }
    }
    QStringList sorted(found.begin(), found.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace skkdictionary
