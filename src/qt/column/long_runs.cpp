// SPDX-License-Identifier: MIT
#include "qt/column/long_runs.h"

#include <QChar>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace long_runs {

namespace {

// What the scan needs to know of a character, as bits.
enum : std::uint8_t {
    kSpace = 1,           // white space, no-break spaces included
    kBreakingSpace = 2,   // white space after which a line may break
    kJoins = 4,           // belongs to what stands before it: no line breaks before it
    kIdeographic = 8,     // an ideograph or a full-size kana: lines break between two
    kEndsParagraph = 16,  // '\n', '\r' or U+2029, each of which ends a paragraph of a text box
    kHighSurrogate = 32,  // the first unit of a character beyond the BMP
};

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

std::uint8_t classify(char32_t c) {
    std::uint8_t bits = 0;
    if (QChar::isSpace(c)) {
        bits |= kSpace;
        if (QChar::decompositionTag(c) != QChar::NoBreak)
            bits |= kBreakingSpace;
    }
    if (joinsWhatPrecedes(c))
        bits |= kJoins;
    if (ideographic(c))
        bits |= kIdeographic;
    if (c == u'\n' || c == u'\r' || c == 0x2029)
        bits |= kEndsParagraph;
    return bits;
}

// Every UTF-16 unit classified once, at the first scan (64 kB), so that the
// scan looks each character up in place of asking Qt's character tables
// several questions about it; only characters beyond the BMP are asked.
const std::uint8_t* unitClasses() {
    static const std::unique_ptr<std::uint8_t[]> table = [] {
        auto t = std::make_unique<std::uint8_t[]>(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            t[c] = classify(c) | (QChar::isHighSurrogate(c) ? kHighSurrogate : 0);
        return t;
    }();
    return table.get();
}

// A paragraph's first character follows nothing (0): no line breaks before it.
bool surelyBreaksBetween(std::uint8_t before, std::uint8_t after) {
    if (before & kBreakingSpace)
        return !(after & (kSpace | kJoins));
    return (before & after & kIdeographic) != 0;
}

bool endsParagraph(char16_t unit) {
    return (unit <= u'\r' && (unit == u'\n' || unit == u'\r')) || unit == 0x2029;
}

// Whether the paragraph from `from` ends within kLongRun units, and so can
// hold no long run; where it does, `from` moves past its end.
bool skipShortParagraph(QStringView text, qsizetype& from) {
    const qsizetype last = std::min(text.size(), from + kLongRun + 1);
    for (qsizetype i = from; i < last; ++i)
        if (endsParagraph(text[i].unicode())) {
            from = i + 1;
            return true;
        }
    if (text.size() - from <= kLongRun) {
        from = text.size();
        return true;
    }
    return false;
}

enum class Runs { All, OnlyLong };

// Calls found(start, length) for each run in order, until it returns false;
// for Runs::OnlyLong at least for each run longer than kLongRun, passing over
// the paragraphs too short to hold one (most, in text with many line breaks)
// with no more than a look for their ends.
// The white space that ends a run does not count: the layout lets it hang
// past the end of the line, at the cost of its length.
template <Runs which, typename Found>
void forEachRun(QStringView text, Found&& found) {
    // Fetched once a character is looked at: texts of short lines need none.
    const std::uint8_t* classes = nullptr;
    qsizetype start = 0;
    qsizetype end = 0;  // after the run's last character that is not white space
    std::uint8_t before = 0;
    bool inRun = false;
    for (qsizetype i = 0; i < text.size();) {
        if constexpr (which == Runs::OnlyLong) {
            if (!inRun && i == start && skipShortParagraph(text, i)) {
                start = end = i;
                continue;
            }
        }
        if (!classes)
            classes = unitClasses();
        const char16_t unit = text[i].unicode();
        std::uint8_t c = classes[unit];
        qsizetype units = 1;
        if (c & (kEndsParagraph | kHighSurrogate)) {
            if (c & kEndsParagraph) {
                if (inRun && !found(start, end - start))
                    return;
                inRun = false;
                before = 0;
                start = end = ++i;
                continue;
            }
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                c = classify(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
                units = 2;
            }
        }
        if (surelyBreaksBetween(before, c)) {
            if (!found(start, end - start))
                return;
            start = end = i;
        }
        inRun = true;
        before = c;
        i += units;
        if (!(c & kBreakingSpace))
            end = i;
    }
    if (inRun)
        found(start, end - start);
}

}  // namespace

qsizetype longestRun(QStringView text) {
    qsizetype longest = 0;
    forEachRun<Runs::All>(text, [&](qsizetype, qsizetype length) {
        longest = std::max(longest, length);
        return true;
    });
    return longest;
}

bool holdsLongRun(QStringView text) {
    bool holds = false;
    forEachRun<Runs::OnlyLong>(text, [&](qsizetype, qsizetype length) {
        holds = length > kLongRun;
        return !holds;
    });
    return holds;
}

std::vector<qsizetype> longRunStarts(QStringView text) {
    std::vector<qsizetype> starts;
    forEachRun<Runs::OnlyLong>(text, [&](qsizetype start, qsizetype length) {
        if (length > kLongRun)
            starts.push_back(start);
        return true;
    });
    return starts;
}

}  // namespace long_runs
