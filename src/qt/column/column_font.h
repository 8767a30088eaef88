// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QStringList>

// The column boxes' font: "ＭＳ ゴシック" 9 pt, weight 400, where it exists;
// otherwise the first of these fixed-pitch faces that shows Japanese:
// MS Gothic (its Latin name), IPAGothic, Noto Sans Mono CJK JP, VL Gothic,
// TakaoGothic; last the system's own fixed-pitch face.
QStringList columnFontFamilies();
QFont columnFont();
