// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <cstddef>

// A QString of every UTF-16 unit of a literal, NULs and lone surrogates included.
template <std::size_t N>
QString units(const char16_t (&literal)[N]) {
    return QString(reinterpret_cast<const QChar*>(literal), qsizetype(N - 1));
}
