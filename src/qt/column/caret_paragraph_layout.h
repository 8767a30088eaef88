// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>

class QPlainTextEdit;
class QTextDocument;

// Keeps the text layout of the paragraph that holds the caret of a focused
// plain-text box between paints.
//
// Qt's text layout drops what it worked out for a paragraph (its script
// runs, its character properties, its glyphs) after each layout and each
// paint, and works it out again, for the whole paragraph, whenever it needs
// the caret's place: at every blink of the caret, twice a second. For a
// paragraph of megabytes that is the whole paragraph taken apart again at
// each blink, a core's worth of work while the box sits idle. Kept, the
// caret costs the line it stands on. Only the caret's paragraph in the
// focused box is kept, as Qt's one-line edit keeps its own: the layout holds
// about 25 bytes a character, which each paint allocates anyway.
//
// The paragraph is chosen as each paint begins, so that it follows the caret,
// the focus and any document the box is given.
class CaretParagraphLayout final : public QObject {
public:
    explicit CaretParagraphLayout(QPlainTextEdit& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void keep(QTextDocument* document, int blockNumber, bool kept);

    QPlainTextEdit& box_;
    QPointer<QTextDocument> document_;  // the document of the paragraph kept
    int blockNumber_ = -1;              // the paragraph kept, or -1
};
