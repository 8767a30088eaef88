// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "textfile/codec.h"
#include "textfile/text_file.h"

// Which encoding a memo file is read in. The program and Windows write code
// page 932 with CR LF line ends; editors on Linux write UTF-8 with LF alone,
// Windows' Notepad UTF-8 with CR LF, both often without a byte-order mark.
// Some code page 932 text is valid UTF-8 as well (莉子 is E4 BB 8E 71, the
// UTF-8 of 从q), so the line ends and the text decide:
// - a file that begins with the mark is UTF-8;
// - one whose bytes are all ASCII, or not valid UTF-8, is code page 932;
// - one whose lines end in LF alone (at least one LF, no CR) is UTF-8;
// - with CR in it, or with no line end at all, it is UTF-8 only when its
//   bytes are not valid code page 932 (a lead byte without a trail byte, a
//   pair the code page does not assign) or read far better as UTF-8: every
//   character beyond ASCII three bytes long (kana, kanji, the signs of the
//   code page; two bytes are two half-width kana in code page 932) and one
//   the code page holds, none of them with an ASCII letter or sign (40 to
//   7E, the code page's trail bytes) right after it. Code page 932 text that
//   passes for UTF-8 reads as characters of other scripts or as kanji with
//   a letter after them (陋巷 is the UTF-8 of 蛍J). Everything else, a tie
//   included, is code page 932: a UTF-8 file read so is written back as the
//   same bytes by a save, a code page 932 file read as UTF-8 would not be.
enum class MemoEncoding { CodePage932, Utf8, Utf8WithMark };

// Decided on all of `bytes` at once (the lines a memo file's slots take),
// so that no line is read in another encoding than the rest.
MemoEncoding memoEncodingOf(QByteArrayView bytes);

// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF,
// no sequence cut short.
bool isValidUtf8(QByteArrayView bytes);

// The lines of a memo file, given as bytes, decoded by `codePage932Lines` or
// `utf8Lines` as the bytes are found to be; a byte-order mark is not part of
// the first line. Bytes without a CR are lines that end at each LF; others
// end at CR LF or a lone CR, a lone LF being text.
TextFileReader memoFileLines(QByteArray bytes, const TextCodec& codePage932Lines,
                             const TextCodec& utf8Lines);
