// SPDX-License-Identifier: MIT
#include "qt/column/block_rect_caching_layout.h"

#include <QTextBlock>
#include <QTextLayout>

namespace {

// A paragraph of fewer lines is measured in about the time a look-up takes.
constexpr int kLinesWorthRemembering = 64;

// The width every line of a paragraph was laid out to, which follows the
// width the box gives the layout; 0 for a paragraph not laid out.
qreal lineWidth(const QTextLayout& layout) {
    return layout.lineCount() > 0 ? layout.lineAt(0).width() : 0;
}

}  // namespace

BlockRectCachingLayout::BlockRectCachingLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document) {}

QRectF BlockRectCachingLayout::blockBoundingRect(const QTextBlock& block) const {
    if (changing_ || !block.isValid())
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    const auto found = rects_.constFind(block.blockNumber());
    if (found != rects_.cend() && found->layout == layout &&
        found->lineCount == layout->lineCount() && found->lineWidth == lineWidth(*layout))
        return found->rect;
    // Lays the paragraph out first where it has no lines.
    const QRectF rect = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (layout->lineCount() >= kLinesWorthRemembering)
        rects_.insert(block.blockNumber(), {layout, layout->lineCount(), lineWidth(*layout), rect});
    else if (found != rects_.cend())
        rects_.remove(block.blockNumber());
    return rect;
}

// Any change may move paragraphs to other numbers, make another one the last
// (which has the bottom margin) or change how all of them wrap.
void BlockRectCachingLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    rects_.clear();
    changing_ = true;
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    changing_ = false;
}
