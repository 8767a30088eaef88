#include "memofile/line_break_escape.h"

#include <algorithm>

// Both run in one pass over the text. Neither a CR LF nor the escape can
// arise from a replacement and its neighbours, so replacing every occurrence
// from left to right gives the same text as replacing the first occurrence
// again and again.
namespace memofile {

namespace {
constexpr char16_t kCr = u'\r';
constexpr char16_t kLf = u'\n';
constexpr char16_t kEscape[] = u"\\h\\f";
constexpr qsizetype kEscapeSize = 4;

QChar* put(QChar* out, const QChar* begin, const QChar* end) {
    return std::copy(begin, end, out);
}
}  // namespace

QString EscapeLineBreaks(const QString& text) {
    const QChar* p = text.constBegin();
    const QChar* const end = text.constEnd();
    const qsizetype breaks = std::count(p, end, QChar(kCr));
    if (breaks == 0)
        return text;
    // Each CR becomes four characters, and takes its LF along if it has one.
    QString line(text.size() + breaks * (kEscapeSize - 1), Qt::Uninitialized);
    QChar* out = line.data();
    while (p != end) {
        const QChar* cr = std::find(p, end, QChar(kCr));
        out = put(out, p, cr);
        if (cr == end)
            break;
        out = put(out, reinterpret_cast<const QChar*>(kEscape),
                  reinterpret_cast<const QChar*>(kEscape) + kEscapeSize);
        p = cr + 1;
        if (p != end && *p == QChar(kLf))
            ++p;
    }
    line.truncate(out - line.constData());
    return line;
}

QString RestoreLineBreaks(const QString& line) {
    const QStringView escape(kEscape, kEscapeSize);
    qsizetype at = line.indexOf(escape);
    if (at < 0)
        return line;
    // Each escape of four characters becomes two.
    QString text(line.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const QChar* const begin = line.constBegin();
    qsizetype from = 0;
    while (at >= 0) {
        out = put(out, begin + from, begin + at);
        *out++ = QChar(kCr);
        *out++ = QChar(kLf);
        from = at + kEscapeSize;
        at = line.indexOf(escape, from);
    }
    out = put(out, begin + from, line.constEnd());
    text.truncate(out - text.constData());
    return text;
}

}  // namespace memofile
