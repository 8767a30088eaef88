// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

// Microsoft's table of code page 932 with its best-fit mappings, the copy in
// data/cp932/bestfit932.txt, read on its own (not through the program's
// generated table) so that the tests take their expectations from it.
struct Cp932Reference {
    // Every byte sequence that stands for a character (MBTABLE, DBCSTABLE).
    QMap<QByteArray, char16_t> decoded;
    // Every character Windows writes, with the bytes it writes (WCTABLE).
    QMap<char16_t, QByteArray> written;
    // Empty when the file was read whole; else what was wrong with it.
    QString error;

    // The written characters that no byte sequence stands for: the best fits.
    QVector<char16_t> bestFitCharacters() const;

    static Cp932Reference read();
};
