// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <optional>

namespace settings {

// The number at the start of a value's text, as the settings file is read.
//
// - Blanks, tabs and line feeds are passed over wherever they stand, so
//   "1 2" reads as 12.
// - A decimal number: an optional sign, digits, an optional point with
//   fraction digits (".5" and "5." count), an optional exponent: E or e, an
//   optional sign, digits. An E without digits after it is not part of the
//   number. The point is the decimal separator whatever the locale.
// - "&H" or "&O" (either letter in either case) followed by hexadecimal or
//   octal digits is a whole number, read as unsigned at any length ("&HFFFF"
//   is 65535, never -1); a sign before the ampersand applies to it.
// - Reading stops at the first character that does not fit; a text without
//   a number at its start gives 0.
// - A number beyond the range of a double gives an infinity of its sign,
//   which every use of the value refuses; one too small for it gives 0.
double readNumber(QStringView text);

// The same reading, telling a text with a number at its start (which may
// be 0: " 0 ", "0abc") from one without any digit there (empty, "abc", "-",
// "&H"), which gives nothing.
std::optional<double> readNumberIfAny(QStringView text);

}  // namespace settings
