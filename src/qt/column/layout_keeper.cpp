// SPDX-License-Identifier: MIT
#include "qt/column/layout_keeper.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>

LayoutKeeper::LayoutKeeper() = default;

LayoutKeeper::~LayoutKeeper() = default;

void LayoutKeeper::makeWidthSetter() {
    widthSetter_ = std::make_unique<QPlainTextEdit>();
    widthSetter_->setObjectName(QStringLiteral("widthSetter"));
    widthSetter_->setFocusPolicy(Qt::NoFocus);
    widthSetter_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    idle_ = new QTextDocument(widthSetter_.get());
    idle_->setDocumentLayout(new QPlainTextDocumentLayout(idle_));
    widthSetter_->setDocument(idle_);
}

void LayoutKeeper::wrapAt(QTextDocument& document, int& wrapWidth, int width) {
    if (wrapWidth == width)
        return;
    if (!widthSetter_)
        makeWidthSetter();
    // The hidden box wraps the documents it is given at its viewport's width
    // (a hidden widget's size changes at once, with no events), in its own
    // wrap mode, which it gives the document: the document's own.
    widthSetter_->viewport()->resize(width, widthSetter_->viewport()->height());
    widthSetter_->setWordWrapMode(document.defaultTextOption().wrapMode());
    widthSetter_->setDocument(&document);
    widthSetter_->setDocument(idle_);
    wrapWidth = width;
}
