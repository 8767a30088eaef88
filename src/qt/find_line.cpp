// SPDX-License-Identifier: MIT
#include "qt/find_line.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "core/event_handlers.h"

namespace {

// The find line's own texts, in the strip's language.
const QString kLineName = QStringLiteral("メモの検索");
const QString kLineDescription = QStringLiteral(
    "ⅠからⅤ頁迄のメモから、この文字を含む欄を探します。Enter か F3 で次へ、Esc で閉じます。");
const QString kPlaceholder = QStringLiteral("探す文字");
const QString kNothingFound = QStringLiteral("見つかりません");
QString foundCountText(int snippets) {
    return QStringLiteral("%1 件").arg(snippets);
}

constexpr int kLineWidth = 320;  // pixels: room for a phrase and the word on it

}  // namespace

FindLine::FindLine(QWidget* strip, std::function<QRect()> stripFrame)
    : QFrame(strip, Qt::Tool | Qt::FramelessWindowHint),
      strip_(strip),
      stripFrame_(std::move(stripFrame)),
      line_(new QLineEdit(this)),
      status_(new QLabel(this)) {
    setObjectName(QStringLiteral("findLine"));
    setWindowTitle(kLineName);
    setAccessibleName(kLineName);
    line_->setObjectName(QStringLiteral("findText"));
    line_->setAccessibleName(kLineName);
    line_->setAccessibleDescription(kLineDescription);
    line_->setToolTip(kLineDescription);
    line_->setPlaceholderText(kPlaceholder);
    line_->installEventFilter(this);
    status_->setObjectName(QStringLiteral("findStatus"));
    // Room for the longest word on the line, so that the line keeps its size.
    status_->setMinimumWidth(status_->fontMetrics().horizontalAdvance(kNothingFound));
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->addWidget(line_, 1);
    row->addWidget(status_);
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (events_)
            events_->txtFind_Change(text);
    });
    resize(kLineWidth, sizeHint().height());
}

void FindLine::open() {
    placeBelowStrip();
    show();
    raise();
    activateWindow();
    line_->setFocus(Qt::ShortcutFocusReason);
    line_->selectAll();
    // Looked for anew from the note shown, over the snippets as they are now.
    if (events_)
        events_->txtFind_Change(line_->text());
}

void FindLine::closeLine() {
    hide();
    strip_->activateWindow();
}

void FindLine::showFoundCount(int snippets) {
    if (line_->text().isEmpty())
        status_->clear();
    else
        status_->setText(snippets > 0 ? foundCountText(snippets) : kNothingFound);
}

QString FindLine::status() const {
    return status_->text();
}

// Right below the strip's frame, from its left edge; above it where the
// screen has no room below.
void FindLine::placeBelowStrip() {
    const QRect frame = stripFrame_();
    QRect place(QPoint(frame.left(), frame.bottom() + 1), size());
    const QScreen* screen = strip_->screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        if (place.bottom() > area.bottom())
            place.moveBottom(frame.top() - 1);
        if (place.right() > area.right())
            place.moveRight(area.right());
        if (place.left() < area.left())
            place.moveLeft(area.left());
    }
    move(place.topLeft());
}

void FindLine::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        closeLine();
        return;
    }
    QFrame::keyPressEvent(e);
}

// The line's own keys: Enter (either one) and F3 find the next snippet, Esc
// closes; every other key edits the line as in any text box.
bool FindLine::eventFilter(QObject* watched, QEvent* e) {
    if (watched == line_ && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                      key->key() == Qt::Key_F3)) {
            if (events_)
                events_->txtFind_FindNext();
            return true;
        }
        if (plain && key->key() == Qt::Key_Escape) {
            closeLine();
            return true;
        }
    }
    return QFrame::eventFilter(watched, e);
}
