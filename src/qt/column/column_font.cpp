// SPDX-License-Identifier: MIT
#include "qt/column/column_font.h"

#include <QFontDatabase>

#include "window/strip_layout.h"

// Builds the column font in two steps: one function lists candidate families in order of
// preference, the other keeps those installed with Japanese coverage and gives Qt that list to
// choose from.
QStringList columnFontFamilies() {
    QStringList families = {window::kColumnFontFamily,   QStringLiteral("MS Gothic"),
                            QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                            QStringLiteral("VL Gothic"), QStringLiteral("TakaoGothic")};
    families << QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return families;
}

QFont columnFont() {
    // Only faces that are installed and cover Japanese, in order of preference.
    const QStringList installed = QFontDatabase::families(QFontDatabase::Japanese);
    QFont font;
    const QStringList all = columnFontFamilies();
    QStringList present;
    for (const QString& f : all)
        if (installed.contains(f, Qt::CaseInsensitive))
            present << f;
    // The system face, which must stay last in the list, skips the Japanese check, so the font has
    // a family to name even where the loop found none.
    present << all.last();
    font.setFamilies(present);
    font.setPointSize(window::kColumnFontPointSize);
    font.setWeight(QFont::Normal);  // 400
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}
