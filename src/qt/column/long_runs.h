// SPDX-License-Identifier: MIT
#pragma once

#include <QStringView>
#include <vector>

// Runs of text without a point where a line may break.
//
// Qt's text layout, wrapping at word boundaries, looks ahead to the next point
// where it may break for every line it makes; inside a run without one, each
// line costs it the rest of the run, so a long run costs the square of its
// length (a 1 MB hash: minutes). Wrapped anywhere, the same run costs its
// length.
//
// A run counted here ends only where the layout surely breaks: after white
// space that is not a no-break space, unless more white space or a character
// that joins the space (a combining mark, a format character, a modifier)
// follows; and between two ideographs or full-size kana. Everywhere else the
// run goes on, so a run counted here is never shorter than the layout's.
namespace long_runs {

// A run longer than this is long. At word boundaries, text whose runs are no
// longer costs the layout about 1.5 times text in short words (80 pixels wide).
inline constexpr qsizetype kLongRun = 64;

// The length of the longest run, in UTF-16 units, without the white space
// that ends it. A line end ('\n', '\r' or U+2029, each of which ends a
// paragraph of a text box) ends a run and belongs to none.
qsizetype longestRun(QStringView text);

// Whether some run is longer than kLongRun.
bool holdsLongRun(QStringView text);

// Where each run longer than kLongRun starts, in order.
std::vector<qsizetype> longRunStarts(QStringView text);

}  // namespace long_runs
