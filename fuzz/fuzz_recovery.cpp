// SPDX-License-Identifier: MIT
// The recovery file's form on any input. The bytes, read two at a time as
// UTF-16 units, are a snippet: escaped, written as a line of the file and
// read back, it comes back unit for unit (a leading U+FEFF, lone surrogates
// and line breaks included), and a whole file of such snippets reads back as
// the work it was written from. The bytes, read as the lines of a file, give
// work or nothing, never a crash, and work they give is written back the
// same.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "recovery/unsaved_work_format.h"
#include "textfile/codec.h"
#include "textfile/text_file.h"

using recovery::KeptText;
using recovery::UnsavedWork;

namespace {

// The lines a file of these bytes holds, as the recovery file is read.
QStringList linesOf(const QByteArray& bytes, qsizetype most) {
    QStringList lines;
    TextFileReader file = TextFileReader::fromBytes(bytes, utf8Codec());
    while (lines.size() < most && !file.atEnd()) lines << file.readLine();
    return lines;
}

QByteArray fileOf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += utf8Codec().encode(line) + "\r\n";
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString snippet(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const QString escaped = recovery::escapeUnsavedText(snippet);
    FUZZ_CHECK(!escaped.contains(u'\r') && !escaped.contains(u'\n'));
    const QString line = utf8Codec().decode(utf8Codec().encode(escaped));
    FUZZ_CHECK(line == escaped);
    const std::optional<QString> back = recovery::restoreUnsavedText(line);
    FUZZ_CHECK(back && *back == snippet);

    // A file of three slots: the snippet, one as the memo file gives it, and
    // the snippet's second half.
    const UnsavedWork work{
        QStringLiteral("/cfg/Kestomi.ini"),
        snippet.left(8),
        {KeptText(snippet), KeptText(), KeptText(snippet.mid(snippet.size() / 2))}};
    const QByteArray file = fileOf(recovery::unsavedWorkLines(work));
    FUZZ_CHECK(recovery::unsavedWorkFromLines(linesOf(file, 9), 3) == work);

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = linesOf(bytes, 9);
    if (const std::optional<UnsavedWork> read = recovery::unsavedWorkFromLines(lines, 3)) {
        const QStringList written = recovery::unsavedWorkLines(*read);
        FUZZ_CHECK(recovery::unsavedWorkFromLines(written, 3) == read);
    }
    return 0;
}
