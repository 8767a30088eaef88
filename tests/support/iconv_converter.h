// SPDX-License-Identifier: MIT
#pragma once

#include <iconv.h>

#include <cstddef>

// One glibc iconv conversion descriptor, opened on construction and closed on
// destruction. Conversions with errors are driven by the caller, one bad input
// unit at a time; iconv's //IGNORE and //TRANSLIT are never asked for, since
// they drop text or depend on the locale.
class IconvConverter {
public:
    // Throws RuntimeError when the C library has no such conversion.
    IconvConverter(const char* toCode, const char* fromCode);
    ~IconvConverter();
    IconvConverter(const IconvConverter&) = delete;
    IconvConverter& operator=(const IconvConverter&) = delete;

    enum class Stop { Done, BadInput, TruncatedInput, OutputFull };

    // Converts as much as it can, moving the four cursors as iconv does.
    // On BadInput or TruncatedInput `in` points at the unit that stopped it.
    Stop convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft);

private:
    iconv_t cd_;
};
