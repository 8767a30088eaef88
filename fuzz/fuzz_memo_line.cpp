// SPDX-License-Identifier: MIT
// The memo file's line reader with restoreLineBreaks, and escapeLineBreaks,
// on any bytes: lines are cut where the bytes say, the escape and its
// inverse agree with replacing the first occurrence again and again, and the
// round trips hold; the memo line codec, which converts and escapes in one
// pass, gives what the conversion and the escape give one after the other.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/runtime_error.h"
#include "fuzz_check.h"
#include "memofile/line_break_escape.h"
#include "memofile/memo_line_codec.h"
#include "textfile/text_file.h"

using memofile::escapeLineBreaks;
using memofile::memoLineCodec;
using memofile::restoreLineBreaks;

namespace {

const QString kEscape = QStringLiteral("\\h\\f");
const QString kCrLf = QStringLiteral("\r\n");

// The line count the bytes give: one a line end (CR LF or a lone CR), and
// one more for a last line without its end.
qsizetype linesIn(QByteArrayView bytes) {
    qsizetype lines = 0;
    qsizetype i = 0;
    bool open = false;
    for (; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            ++lines;
            open = false;
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            open = true;
        }
    }
    return lines + (open ? 1 : 0);
}

QString replaceFirstRepeatedly(QString text, const QString& from, const QString& to) {
    for (qsizetype at = text.indexOf(from); at >= 0; at = text.indexOf(from))
        text = text.left(at) + to + text.mid(at + from.size());
    return text;
}

// A lone CR as the break it is written as.
QString loneCrAsCrLf(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            out += u'\n';
    }
    return out;
}

constexpr qsizetype kReferenceLimit = 2000;  // the reference replacement is quadratic

void checkLine(const QString& line) {
    FUZZ_CHECK(!line.contains(u'\r'));
    const QString text = restoreLineBreaks(line);
    FUZZ_CHECK(restoreLineBreaks(QString(line.constData(), line.size())) == text);
    FUZZ_CHECK(text.size() == line.size() - 2 * line.count(kEscape));
    // A line without a CR is what its restored text is written as.
    FUZZ_CHECK(escapeLineBreaks(text) == line);
    if (line.size() <= kReferenceLimit)
        FUZZ_CHECK(text == replaceFirstRepeatedly(line, kEscape, kCrLf));
}

// The one-pass codec against the two steps, on a line's bytes and on a text.
void checkMemoLineCodec(QByteArrayView bytes, const QString& text) {
    FUZZ_CHECK(memoLineCodec().decode(bytes) == restoreLineBreaks(cp932Codec().decode(bytes)));
    FUZZ_CHECK(memoLineCodec().encode(text) == cp932Codec().encode(escapeLineBreaks(text)));
}

void checkText(const QString& text) {
    const QString line = escapeLineBreaks(text);
    FUZZ_CHECK(!line.contains(u'\r'));
    const QString breaks = loneCrAsCrLf(text);
    if (text.size() <= kReferenceLimit)
        FUZZ_CHECK(line == replaceFirstRepeatedly(breaks, kCrLf, kEscape));
    FUZZ_CHECK(restoreLineBreaks(line) == restoreLineBreaks(breaks));
    if (breaks == text && !text.contains(kEscape))
        FUZZ_CHECK(restoreLineBreaks(line) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    qsizetype lines = 0;
    while (!reader.atEnd()) {
        checkLine(reader.readLine());
        ++lines;
    }
    FUZZ_CHECK(lines == linesIn(bytes));
    try {
        reader.readLine();
        FUZZ_CHECK(!"a line past the end");
    } catch (const PastEndOfFile&) {
    } catch (const RuntimeError&) {
        FUZZ_CHECK(!"another failure than the end of the lines");
    }
    checkText(TextFileReader::fromBytes(bytes).readRest());
    const QString units(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    checkText(units);
    checkMemoLineCodec(bytes, units);
    return 0;
}
