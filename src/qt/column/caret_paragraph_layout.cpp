// SPDX-License-Identifier: MIT
#include "qt/column/caret_paragraph_layout.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

CaretParagraphLayout::CaretParagraphLayout(QPlainTextEdit& box) : box_(box) {
    box_.viewport()->installEventFilter(this);
}

bool CaretParagraphLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == box_.viewport())
        follow();
    return false;
}

void CaretParagraphLayout::follow() {
    QTextDocument* document = box_.hasFocus() ? box_.document() : nullptr;
    const int blockNumber = document ? box_.textCursor().blockNumber() : -1;
    // A paragraph let go drops its layout's details at its next paint.
    if (document_ && (document != document_ || blockNumber != blockNumber_))
        keep(document_, blockNumber_, false);
    document_ = document;
    blockNumber_ = blockNumber;
    // Kept anew at every paint: a text set since has new paragraphs at the
    // same numbers.
    if (document)
        keep(document, blockNumber, true);
}

// By number: the paragraph kept before may have gone with an edit since, and
// another may stand at its number, which then is let go or kept as it should.
void CaretParagraphLayout::keep(QTextDocument* document, int blockNumber, bool kept) {
    const QTextBlock block = document->findBlockByNumber(blockNumber);
    if (block.isValid() && block.layout())
        block.layout()->setCacheEnabled(kept);
}
