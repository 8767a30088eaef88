// SPDX-License-Identifier: MIT
#include "memofile/characters_not_kept.h"

#include <bitset>
#include <memory>

#include "memofile/memo_line_codec.h"
#include "textfile/codec.h"

namespace memofile {

namespace {

// For each UTF-16 unit outside the surrogates, whether code page 932 writes
// it as bytes that read back as the same unit; made once, from the codec
// itself, so that it always says what a save does.
const std::bitset<0x10000>& keptUnits() {
    static const std::unique_ptr<std::bitset<0x10000>> kept = [] {
        auto units = std::make_unique<std::bitset<0x10000>>();
        const TextCodec& codec = cp932Codec();
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            const QChar unit{char16_t(u)};
            const QString back = codec.decode(codec.encode(QStringView(&unit, 1)));
            (*units)[u] = back.size() == 1 && back[0] == unit;
        }
        return units;
    }();
    return *kept;
}

bool hasLoneCr(const QString& text) {
    for (qsizetype i = text.indexOf(u'\r'); i >= 0; i = text.indexOf(u'\r', i + 1))
        if (i + 1 == text.size() || text[i + 1] != u'\n')
            return true;
    return false;
}

}  // namespace

void addCharactersNotKept(QStringView text, CharactersNotKept& found) {
    const std::bitset<0x10000>& kept = keptUnits();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (!QChar::isSurrogate(u) && kept[u])
            continue;
        const bool pair =
            QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (found.count++ == 0)
            found.first = text.sliced(i, pair ? 2 : 1).toString();
        if (pair)
            ++i;
    }
}

// Most texts read back exactly: only those that need it go through the file's
// bytes.
QString memoTextAsReadBack(const QString& text, bool holdsCharactersNotKept) {
    if (!holdsCharactersNotKept && !text.contains(QLatin1String("\\h\\f")) && !hasLoneCr(text))
        return text;
    const TextCodec& codec = memoLineCodec();
    return codec.decode(codec.encode(text));
}

}  // namespace memofile
