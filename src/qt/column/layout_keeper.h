// SPDX-License-Identifier: MIT
#pragma once

class QPlainTextEdit;
class QTextDocument;

// Keeps the line layouts of the documents a plain-text box shows in turn, so
// that showing one again lays out nothing.
//
// QPlainTextEdit::setDocument lays the whole document out again (every
// paragraph's lines go, and the last screenful is laid out at once) unless
// another box set the width the document is wrapped at, and that width is
// no narrower than its own; it does the same at every change of its width.
// Only a QPlainTextEdit can set that width. So a hidden box, never shown,
// sets it for every document the column box shows, at the column box's
// width, before the column box is given the document or changes its width:
// the column box then finds each document wrapped at its own width and keeps
// its lines. A document is laid out again only where the width it was
// wrapped at is no longer the column's.
class LayoutKeeper {
public:
    // The hidden box is a child of `box`, and goes with it.
    explicit LayoutKeeper(QPlainTextEdit& box);
    LayoutKeeper(const LayoutKeeper&) = delete;
    LayoutKeeper& operator=(const LayoutKeeper&) = delete;

    // Wraps `document` at `width` (its lines laid out anew where `wrapWidth`,
    // the width it was wrapped at, or -1, differs), and records it there.
    void wrapAt(QTextDocument& document, int& wrapWidth, int width);

private:
    QPlainTextEdit* widthSetter_;
    QTextDocument* idle_;  // what the hidden box shows between two settings
};
