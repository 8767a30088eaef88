// SPDX-License-Identifier: MIT
#pragma once

#include "textfile/codec.h"

// The memo file's lines: code page 932 with the line-break escape of
// line_break_escape.h done in the same pass. Encoding a slot's text gives
// the bytes of escapeLineBreaks(text); decoding a line's bytes gives
// restoreLineBreaks of their text. The escape is matched on characters: the
// bytes 5C 68 5C 66 where a 5C is the trail byte of a double-byte character
// are ordinary text.
namespace memofile {

const TextCodec& memoLineCodec();

// A memo file's lines that another program wrote in UTF-8, with the escape
// of line_break_escape.h restored (and written) as in memoLineCodec().
const TextCodec& memoUtf8LineCodec();

}  // namespace memofile
