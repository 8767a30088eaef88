// SPDX-License-Identifier: MIT
// Which encoding a memo file is read in, on any bytes: the UTF-8 check agrees
// with Qt's own decoder (valid exactly when decoding and encoding again gives
// the same bytes, a leading byte-order mark aside), the choice keeps to what
// the rule promises, and the lines of either encoding and either kind of line
// ends are read to the end without a fault.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "memofile/memo_encoding.h"
#include "textfile/codec.h"
#include "textfile/cp932_validity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool valid = isValidUtf8(bytes);
    // Qt's decoder drops one byte-order mark at the start.
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    FUZZ_CHECK(valid == (QString::fromUtf8(bytes).toUtf8() == (mark ? bytes.sliced(3) : bytes)));

    const bool beyondAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    const bool lfAlone = !bytes.contains('\r') && bytes.contains('\n');
    const MemoEncoding chosen = memoEncodingOf(bytes);
    if (mark)
        FUZZ_CHECK(chosen == MemoEncoding::Utf8WithMark);
    else if (!valid || !beyondAscii)
        FUZZ_CHECK(chosen == MemoEncoding::CodePage932);
    else if (lfAlone)
        FUZZ_CHECK(chosen == MemoEncoding::Utf8);
    // With a CR, or no line end: UTF-8 only where code page 932 cannot be
    // meant, or where every character reads as one code page 932 holds.
    if (chosen == MemoEncoding::Utf8 && !lfAlone && isValidCodePage932(bytes)) {
        const QString text = QString::fromUtf8(bytes);
        FUZZ_CHECK(cp932Codec().decode(cp932Codec().encode(text)) == text);
    }

    TextFileReader lines = memoFileLines(bytes, cp932Codec(), utf8Codec());
    qsizetype characters = 0;
    qsizetype count = 0;
    while (!lines.atEnd()) {
        characters += lines.readLine().size();
        ++count;
    }
    FUZZ_CHECK(characters <= bytes.size());
    // Without a CR, each LF ends a line.
    if (!bytes.contains('\r') && !mark)
        FUZZ_CHECK(count == bytes.count('\n') + (bytes.endsWith('\n') || bytes.isEmpty() ? 0 : 1));
    return 0;
}
