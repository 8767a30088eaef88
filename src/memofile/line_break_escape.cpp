// SPDX-License-Identifier: MIT
#include "memofile/line_break_escape.h"

#include <algorithm>
#include <utility>

// Both run in one pass over the text. Neither a CR LF nor the escape can
// arise from a replacement and its neighbours, so replacing every occurrence
// from left to right gives the same text as replacing the first occurrence
// again and again.
namespace memofile {

namespace {
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kBackslash = u'\\';
constexpr qsizetype kEscapeSize = 4;

const char16_t* unitsOf(const QString& s) {
    return reinterpret_cast<const char16_t*>(s.utf16());
}
char16_t* unitsOf(QString& s) {
    return reinterpret_cast<char16_t*>(s.data());
}

bool isEscapeAt(const char16_t* p, const char16_t* end) {
    return end - p >= kEscapeSize && p[0] == kBackslash && p[1] == u'h' && p[2] == kBackslash &&
           p[3] == u'f';
}
}  // namespace

QString escapeLineBreaks(const QString& text) {
    const qsizetype breaks = text.count(QChar(kCr));
    if (breaks == 0)
        return text;
    // Each CR becomes four characters, and takes its LF along if it has one.
    QString line(text.size() + breaks * (kEscapeSize - 1), Qt::Uninitialized);
    char16_t* out = unitsOf(line);
    const char16_t* p = unitsOf(text);
    const char16_t* const end = p + text.size();
    while (p != end) {
        const char16_t c = *p++;
        if (c != kCr) {
            *out++ = c;
            continue;
        }
        *out++ = kBackslash;
        *out++ = u'h';
        *out++ = kBackslash;
        *out++ = u'f';
        if (p != end && *p == kLf)
            ++p;
    }
    line.truncate(out - unitsOf(line));
    return line;
}

namespace {
// The first escape of [p, end), or end.
const char16_t* firstEscape(const char16_t* p, const char16_t* end) {
    while (p != end && !isEscapeAt(p, end)) ++p;
    return p;
}

// Restores [from, end), which starts with an escape, into `out`; `out` may be
// `from` itself, as the text never gets longer. Returns the end of the output.
char16_t* restoreFrom(const char16_t* from, const char16_t* end, char16_t* out) {
    const char16_t* p = from;
    while (p != end) {
        if (*p == kBackslash && isEscapeAt(p, end)) {
            *out++ = kCr;
            *out++ = kLf;
            p += kEscapeSize;
        } else {
            *out++ = *p++;
        }
    }
    return out;
}
}  // namespace

QString restoreLineBreaks(const QString& line) {
    const char16_t* const begin = unitsOf(line);
    const char16_t* const end = begin + line.size();
    const char16_t* const first = firstEscape(begin, end);
    if (first == end)
        return line;
    // Each escape of four characters becomes two.
    QString text(line.size(), Qt::Uninitialized);
    char16_t* out = std::copy(begin, first, unitsOf(text));
    text.truncate(restoreFrom(first, end, out) - unitsOf(text));
    return text;
}

QString restoreLineBreaks(QString&& line) {
    const char16_t* const begin = unitsOf(std::as_const(line));
    const qsizetype at = firstEscape(begin, begin + line.size()) - begin;
    if (at == line.size())
        return std::move(line);
    char16_t* const own = unitsOf(line);  // a shared text is copied here, once
    line.truncate(restoreFrom(own + at, own + line.size(), own + at) - own);
    return std::move(line);
}

}  // namespace memofile
