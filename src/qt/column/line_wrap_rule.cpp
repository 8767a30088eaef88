// SPDX-License-Identifier: MIT
#include "qt/column/line_wrap_rule.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <algorithm>

#include "qt/column/block_rect_caching_layout.h"
#include "qt/column/long_runs.h"

namespace {

// Each paragraph (text block) remembers in its user state whether it holds a
// long run, so that an edit looks at the paragraphs it touches alone.
constexpr int kHoldsLongRun = 1;
constexpr int kNoLongRun = -1;  // a new block's own state

}  // namespace

LineWrapRule::LineWrapRule(QPlainTextEdit& box) : box_(box) {
    box_.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box_.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The document tells of a change before its layout hears of it, so a mode
    // changed here applies to the layout of the changed text.
    connect(box_.document(), &QTextDocument::contentsChange, this, &LineWrapRule::contentsChanged);
}

void LineWrapRule::showDocument(QTextDocument& document) {
    if (box_.document() == &document)
        return;
    disconnect(box_.document(), &QTextDocument::contentsChange, this,
               &LineWrapRule::contentsChanged);
    // The box gives the document it shows its own mode, and a document whose
    // mode changes lays all of its text out again: the box changes its mode
    // while it shows an empty document.
    const bool anywhere = document.defaultTextOption().wrapMode() == QTextOption::WrapAnywhere;
    if (anywhere != anywhere_) {
        if (!blank_) {
            blank_ = std::make_unique<QTextDocument>();
            blank_->setDocumentLayout(new BlockRectCachingLayout(blank_.get()));
        }
        box_.setDocument(blank_.get());
        setWrapAnywhere(anywhere);
    }
    box_.setDocument(&document);
    connect(&document, &QTextDocument::contentsChange, this, &LineWrapRule::contentsChanged);
}

void LineWrapRule::setPlainText(const QString& text) {
    const std::vector<qsizetype> longRuns = long_runs::longRunStarts(text);
    const QScopedValueRollback<bool> setting(settingText_, true);
    const bool anywhere = !longRuns.empty();
    if (anywhere != anywhere_) {
        // A change of mode lays out the whole text again: done on an empty
        // box, it lays out neither the old text nor the new one twice.
        box_.clear();
        setWrapAnywhere(anywhere);
    }
    box_.setPlainText(text);
    // setPlainText keeps every character in place, so positions in the text
    // are positions in the document.
    QTextDocument* doc = box_.document();
    for (qsizetype start : longRuns)
        doc->findBlock(static_cast<int>(start)).setUserState(kHoldsLongRun);
}

void LineWrapRule::contentsChanged(int position, int removed, int added) {
    if (settingText_)
        return;
    QTextDocument* doc = box_.document();
    const int last = std::min(position + added, doc->characterCount() - 1);
    bool touchedHoldsLongRun = false;
    bool longRunMayBeGone = removed > 0;
    for (QTextBlock b = doc->findBlock(position); b.isValid() && b.position() <= last;
         b = b.next()) {
        longRunMayBeGone |= b.userState() == kHoldsLongRun;
        const bool holds = long_runs::holdsLongRun(b.text());
        b.setUserState(holds ? kHoldsLongRun : kNoLongRun);
        touchedHoldsLongRun |= holds;
    }
    if (touchedHoldsLongRun)
        setWrapAnywhere(true);
    else if (anywhere_ && longRunMayBeGone)
        setWrapAnywhere(someParagraphHoldsLongRun());
}

bool LineWrapRule::someParagraphHoldsLongRun() const {
    for (QTextBlock b = box_.document()->begin(); b.isValid(); b = b.next())
        if (b.userState() == kHoldsLongRun)
            return true;
    return false;
}

void LineWrapRule::setWrapAnywhere(bool anywhere) {
    if (anywhere == anywhere_)
        return;
    anywhere_ = anywhere;
    box_.setWordWrapMode(anywhere ? QTextOption::WrapAnywhere
                                  : QTextOption::WrapAtWordBoundaryOrAnywhere);
}
