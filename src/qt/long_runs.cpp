#include "qt/long_runs.h"

#include <QChar>
#include <algorithm>

namespace long_runs {

namespace {

bool endsParagraph(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x2029;
}

// Hiragana and katakana without their small letters, which may not begin a
// line (and so hold the break before them back).
bool fullSizeKana(char32_t c) {
    static constexpr char16_t kSmall[] = u"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
    if (!((c >= 0x3041 && c <= 0x3096) || (c >= 0x30A1 && c <= 0x30FA)))
        return false;
    return std::find(std::begin(kSmall), std::end(kSmall) - 1, c) == std::end(kSmall) - 1;
}

bool ideographic(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF) || fullSizeKana(c);
}

// A character that belongs to what stands before it, so that no line breaks
// before it.
bool joinsWhatPrecedes(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
        case QChar::Symbol_Modifier:
            return true;
        default:
            return false;
    }
}

bool breakingSpace(char32_t c) {
    return QChar::isSpace(c) && QChar::decompositionTag(c) != QChar::NoBreak;
}

bool surelyBreaksBetween(char32_t before, char32_t after) {
    if (breakingSpace(before))
        return !QChar::isSpace(after) && !joinsWhatPrecedes(after);
    return before >= 0x3041 && ideographic(before) && ideographic(after);
}

// Calls found(start, length) for each run in order, until it returns false.
// The white space that ends a run does not count: the layout lets it hang
// past the end of the line, at the cost of its length.
template <typename Found>
void forEachRun(QStringView text, Found&& found) {
    qsizetype start = 0;
    qsizetype end = 0;  // after the run's last character that is not white space
    char32_t before = 0;
    bool inRun = false;
    for (qsizetype i = 0; i < text.size();) {
        const char16_t unit = text[i].unicode();
        if (endsParagraph(unit)) {
            if (inRun && !found(start, end - start))
                return;
            inRun = false;
            start = end = ++i;
            continue;
        }
        char32_t c = unit;
        qsizetype units = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(unit, text[i + 1].unicode());
            units = 2;
        }
        if (inRun && surelyBreaksBetween(before, c)) {
            if (!found(start, end - start))
                return;
            start = end = i;
        }
        inRun = true;
        before = c;
        i += units;
        if (!breakingSpace(c))
            end = i;
    }
    if (inRun)
        found(start, end - start);
}

}  // namespace

qsizetype longestRun(QStringView text) {
    qsizetype longest = 0;
    forEachRun(text, [&](qsizetype, qsizetype length) {
        longest = std::max(longest, length);
        return true;
    });
    return longest;
}

bool holdsLongRun(QStringView text) {
    bool holds = false;
    forEachRun(text, [&](qsizetype, qsizetype length) {
        holds = length > kLongRun;
        return !holds;
    });
    return holds;
}

std::vector<qsizetype> longRunStarts(QStringView text) {
    std::vector<qsizetype> starts;
    forEachRun(text, [&](qsizetype start, qsizetype length) {
        if (length > kLongRun)
            starts.push_back(start);
        return true;
    });
    return starts;
}

}  // namespace long_runs
