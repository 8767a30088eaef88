// SPDX-License-Identifier: MIT
#pragma once

#include "textfile/codec.h"

// Code page 932 through glibc's iconv with the fix-ups that make it write and
// read as Windows does: the program's earlier codec, which the tests compare
// the table-driven one with. Needs the tests' copy of Microsoft's table.
const TextCodec& iconvCp932Codec();
