// SPDX-License-Identifier: MIT
// Which encoding a memo file is read in, on any bytes: the UTF-8 check agrees
// with Qt's own decoder (valid exactly when decoding and encoding again gives
// the same bytes, a leading byte-order mark aside), the choice follows the rule, and the lines of
// either encoding are read to the end without a fault.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "textfile/codec.h"
#include "textfile/memo_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool valid = isValidUtf8(bytes);
    // Qt's decoder drops one byte-order mark at the start.
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    FUZZ_CHECK(valid == (QString::fromUtf8(bytes).toUtf8() == (mark ? bytes.sliced(3) : bytes)));

    const bool beyondAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
    const MemoEncoding expected = mark                   ? MemoEncoding::Utf8WithMark
                                  : valid && beyondAscii ? MemoEncoding::Utf8
                                                         : MemoEncoding::CodePage932;
    FUZZ_CHECK(memoEncodingOf(bytes) == expected);

    TextFileReader lines = memoFileLines(bytes, cp932Codec(), utf8Codec());
    qsizetype characters = 0;
    while (!lines.atEnd()) characters += lines.readLine().size();
    FUZZ_CHECK(characters <= bytes.size());
    return 0;
}
