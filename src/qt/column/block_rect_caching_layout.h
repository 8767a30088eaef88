// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QPlainTextDocumentLayout>
#include <QRectF>

class QTextLayout;

// The plain-text layout of a document a column shows, which remembers the
// bounding rectangle of each long paragraph it has laid out.
//
// Qt works a paragraph's rectangle out from every line of its layout each
// time it is asked, and the box asks at each paint and each blink of the
// caret: for a paragraph of megabytes that is a walk over about a million
// lines, twice a second, while nothing changes. The rectangle stays as it
// was until the text changes (any change of the document, of its font, its
// wrap mode or margin reaches the layout as a change of the document) or
// the paragraph is laid out again: a new width to wrap at clears every
// paragraph's lines, and the rectangle remembered is used only while the
// paragraph's lines are as many and as wide as when it was measured. Short
// paragraphs cost a few lines to measure and are not remembered.
class BlockRectCachingLayout final : public QPlainTextDocumentLayout {
public:
    explicit BlockRectCachingLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    struct Remembered {
        const QTextLayout* layout;  // the paragraph's own, as a check of its identity
        int lineCount;
        qreal lineWidth;  // the width it was wrapped at
        QRectF rect;
    };
    // By paragraph number: the numbers hold until the document changes.
    mutable QHash<int, Remembered> rects_;
    bool changing_ = false;  // Qt compares rectangles before and after a change
};
