// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArrayView>

// Whether every byte stands for a character of code page 932 as Microsoft's
// table has it: each lead byte with a trail byte after it, each pair one the
// code page assigns, each single byte one it has a character for. A lead
// byte before a line end or at the end fails, as does a pair such as 85 40.
bool isValidCodePage932(QByteArrayView bytes);

// Whether a UTF-16 unit is a character that code page 932 holds: written in
// it and read back, it is the same unit (no best fit, no "?").
bool isCodePage932Character(char16_t unit);
