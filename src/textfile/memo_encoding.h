// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "textfile/codec.h"
#include "textfile/text_file.h"

// Which encoding a memo file is read in. The program writes code page 932;
// editors on Linux write UTF-8, often without a byte-order mark. A file is
// read as UTF-8 when it begins with the mark, or when all of the bytes read
// are valid UTF-8 and at least one of them lies beyond ASCII: text in code page
// 932 with kana or kanji is practically never valid UTF-8 (its lead bytes 81
// to 9F are UTF-8 continuation bytes). Every other file, ASCII alone
// included, is code page 932.
enum class MemoEncoding { CodePage932, Utf8, Utf8WithMark };

// Decided on all of `bytes` at once (the lines a memo file's slots take), so
// that no line is read in another encoding than the rest.
MemoEncoding memoEncodingOf(QByteArrayView bytes);

// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF,
// no sequence cut short.
bool isValidUtf8(QByteArrayView bytes);

// The lines of a memo file, given as bytes, decoded by `codePage932Lines` or
// `utf8Lines` as the bytes are found to be; a byte-order mark is not part of
// the first line.
TextFileReader memoFileLines(QByteArray bytes, const TextCodec& codePage932Lines,
                             const TextCodec& utf8Lines);
