// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QTextDocument>
#include <memory>

class QPlainTextEdit;

// Chooses where a plain-text box wraps its lines. As text boxes do, at word
// boundaries, and anywhere inside a word longer than the line; but anywhere
// throughout while a paragraph of its text holds a long run without a break
// point (long_runs.h), which the layout would otherwise take the square of
// its length to wrap. The choice follows every change of the text: a text
// the program sets is looked at before it is laid out, an edit (typing,
// paste, drop, undo) in the paragraphs it touches.
class LineWrapRule final : public QObject {
public:
    explicit LineWrapRule(QPlainTextEdit& box);

    // QPlainTextEdit::setPlainText, laid out once, in the mode the text needs.
    void setPlainText(const QString& text);
    // QPlainTextEdit::setDocument for a plain-text document this rule has
    // chosen the mode of while it was shown (or an empty one), which keeps
    // that mode and is laid out once.
    void showDocument(QTextDocument& document);

    bool wrapsAnywhere() const { return anywhere_; }

private:
    void contentsChanged(int position, int removed, int added);
    void setWrapAnywhere(bool anywhere);
    bool someParagraphHoldsLongRun() const;

    QPlainTextEdit& box_;
    // Shown while the box changes its mode between documents; made the first
    // time it does, which most columns never do.
    std::unique_ptr<QTextDocument> blank_;
    bool settingText_ = false;
    bool anywhere_ = false;
};
