// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A memo file holds one slot a line, so the line breaks inside a slot's text
// are stored as the four characters \h\f (backslash, h, backslash, f).
//
// Only the CR LF pair has the escape. A CR that is not followed by LF would
// end the line on reading and push every later slot one line down; it is
// written as the escape too, so it comes back as CR LF and the file keeps its
// lines. An LF without a CR is written as it is: readers do not end a line
// at it. Nothing escapes a backslash, so a text that holds the characters
// \h\f itself reads back with a line break there.
namespace memofile {

// The file line for a slot's text: every CR LF, and every CR not followed by
// LF, replaced by \h\f, at any position; the text is not cut.
QString escapeLineBreaks(const QString& text);

// The slot's text for a file line without its line end: every \h\f, matched
// exactly and from left to right, replaced by CR LF; the line is not cut.
QString restoreLineBreaks(const QString& line);
// The same, restoring in the line's own storage when nothing else shares it.
QString restoreLineBreaks(QString&& line);

}  // namespace memofile
