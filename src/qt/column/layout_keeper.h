// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

class QPlainTextEdit;
class QTextDocument;

// Keeps the line layouts of the documents plain-text boxes show in turn, so
// that showing one again lays out nothing.
//
// QPlainTextEdit::setDocument lays the whole document out again (every
// paragraph's lines go, and the last screenful is laid out at once) unless
// another box set the width the document is wrapped at, and that width is
// no narrower than its own; it does the same at every change of its width.
// Only a QPlainTextEdit can set that width. So a hidden box, never shown,
// sets it for every document the column boxes show, at the column box's
// width, before the column box is given the document or changes its width:
// the column box then finds each document wrapped at its own width and keeps
// its lines. A document is laid out again only where the width it was
// wrapped at is no longer the column's.
//
// One keeper serves all the columns of a window. The documents it wrapped
// remember the hidden box as the one that set their width, so it must
// outlive them: each box holds the keeper, and the last to go takes it.
// The hidden box is made at the first document to wrap, not before.
class LayoutKeeper {
public:
    LayoutKeeper();
    ~LayoutKeeper();
    LayoutKeeper(const LayoutKeeper&) = delete;
    LayoutKeeper& operator=(const LayoutKeeper&) = delete;

    // Wraps `document` at `width` (its lines laid out anew where `wrapWidth`,
    // the width it was wrapped at, or -1, differs), and records it there.
    void wrapAt(QTextDocument& document, int& wrapWidth, int width);

private:
    void makeWidthSetter();

    // A window of its own, never shown: a child of one column would go with
    // that column, before the other columns' documents.
    std::unique_ptr<QPlainTextEdit> widthSetter_;
    QTextDocument* idle_ = nullptr;  // what the hidden box shows between two settings
};
