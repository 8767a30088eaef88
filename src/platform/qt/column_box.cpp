#include "platform/qt/column_box.h"

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include "app/form_events.h"

namespace {

int16_t mouseButtonCode(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

int16_t shiftCode(Qt::KeyboardModifiers m) {
    int16_t code = 0;
    if (m & Qt::ShiftModifier)
        code |= 1;
    if (m & Qt::ControlModifier)
        code |= 2;
    if (m & Qt::AltModifier)
        code |= 4;
    return code;
}

Qt::DropActions dropActions(int32_t effects) {
    Qt::DropActions actions;
    if (effects & kDropEffectCopy)
        actions |= Qt::CopyAction;
    if (effects & kDropEffectMove)
        actions |= Qt::MoveAction;
    return actions;
}

// CR LF and a lone CR show as line breaks in the box.
QString shownForm(const QString& text) {
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

}  // namespace

ColumnBox::ColumnBox(int index, int& logicalFocus, QWidget* parent)
    : QPlainTextEdit(parent), index_(index), logicalFocus_(logicalFocus) {
    setObjectName(QStringLiteral("rtbText(%1)").arg(index));
    setTabChangesFocus(true);  // Tab walks the strip's tab order
    // Lines wrap at the column's width, so there is never more to scroll
    // sideways than part of a character in a column narrower than one.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString ColumnBox::text() const {
    if (!document()->isModified())
        return setText_;
    // Edited: the blocks joined by CR LF; a line break typed with Shift+Enter
    // is a line break too.
    QString out;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        if (b != document()->begin())
            out += QLatin1String("\r\n");
        out += b.text();
    }
    out.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return out;
}

void ColumnBox::setText(const QString& text) {
    setText_ = text;
    // Leaves the document unmodified, with an undo history of its own: Ctrl+Z
    // never brings back the text of another note.
    lineWrap_.setPlainText(shownForm(text));
}

bool ColumnBox::event(QEvent* e) {
    // Before the scroll area lays out its bars for the new size or font.
    if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange)
        fitVerticalScrollBar();
    return QPlainTextEdit::event(e);
}

// Where the vertical bar would leave the text no width, the text layout takes
// the box to be of unlimited width and lays each paragraph out as one line:
// the bar is then not needed and goes, the text wraps at the width it gives
// back and needs the bar again, and so on for good. The bar is offered only
// where a character still fits beside it.
void ColumnBox::fitVerticalScrollBar() {
    const int besideBar = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    setVerticalScrollBarPolicy(besideBar >= fontMetrics().averageCharWidth()
                                   ? Qt::ScrollBarAsNeeded
                                   : Qt::ScrollBarAlwaysOff);
}

int ColumnBox::documentEnd() const {
    return document()->characterCount() - 1;
}

void ColumnBox::setSelStart(int start) {
    selStart_ = qBound(0, start, documentEnd());
    QTextCursor c = textCursor();
    c.setPosition(selStart_);
    setTextCursor(c);
}

void ColumnBox::setSelLength(int length) {
    QTextCursor c = textCursor();
    c.setPosition(selStart_);
    const qint64 end = qBound<qint64>(selStart_, qint64(selStart_) + length, qint64(documentEnd()));
    c.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void ColumnBox::takeFocus() {
    if (logicalFocus_ != index_)
        setFocus(Qt::OtherFocusReason);
    // An inactive window records the focus without focus events; the logic
    // still sees the focus move before this returns.
    if (logicalFocus_ != index_)
        moveLogicalFocusHere();
}

void ColumnBox::moveLogicalFocusHere() {
    const int old = logicalFocus_;
    logicalFocus_ = index_;
    if (!events_)
        return;
    if (old >= 0 && old != index_)
        events_->rtbText_LostFocus(static_cast<int16_t>(old));
    events_->rtbText_GotFocus(static_cast<int16_t>(index_));
}

void ColumnBox::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (logicalFocus_ != index_)
        moveLogicalFocusHere();
}

void ColumnBox::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    if (logicalFocus_ == index_) {
        logicalFocus_ = -1;
        if (events_)
            events_->rtbText_LostFocus(static_cast<int16_t>(index_));
    }
}

void ColumnBox::press(QMouseEvent* e) {
    if (events_) {
        const QPointF p = e->position();
        events_->rtbText_MouseDown(static_cast<int16_t>(index_), mouseButtonCode(e->button()),
                                   shiftCode(e->modifiers()), static_cast<float>(p.x()),
                                   static_cast<float>(p.y()));
    }
    // The press lands on the selected text, which is now all of it: the box
    // keeps the selection and waits to see whether the pointer moves.
    dragArmed_ = !text().isEmpty() && textCursor().hasSelection();
    basePressed_ = false;
    pressPos_ = e->position().toPoint();
    e->accept();
}

void ColumnBox::mousePressEvent(QMouseEvent* e) {
    press(e);
    if (!dragArmed_ && e->button() == Qt::LeftButton) {
        basePressed_ = true;
        QPlainTextEdit::mousePressEvent(e);
    }
}

void ColumnBox::mouseDoubleClickEvent(QMouseEvent* e) {
    // A second press selects the whole text again rather than a word.
    press(e);
}

void ColumnBox::mouseMoveEvent(QMouseEvent* e) {
    if (dragArmed_ && (e->buttons() != Qt::NoButton) &&
        (e->position().toPoint() - pressPos_).manhattanLength() >=
            QApplication::startDragDistance()) {
        dragArmed_ = false;
        startDrag();
        return;
    }
    if (basePressed_)
        QPlainTextEdit::mouseMoveEvent(e);
}

void ColumnBox::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = dragArmed_ || basePressed_;
    if (basePressed_)
        QPlainTextEdit::mouseReleaseEvent(e);
    dragArmed_ = false;
    basePressed_ = false;
    if (click && events_)
        events_->rtbText_Click(static_cast<int16_t>(index_));
}

// The column's own drag: it offers a copy of the column, and dropped on the
// column it came from, that copy would double the text. A drag from another
// column or program drops as in any text box.
void ColumnBox::dragEnterEvent(QDragEnterEvent* e) {
    if (e->source() == this) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragEnterEvent(e);
}

void ColumnBox::dragMoveEvent(QDragMoveEvent* e) {
    if (e->source() == this) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dragMoveEvent(e);
}

void ColumnBox::dropEvent(QDropEvent* e) {
    if (e->source() == this) {
        e->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(e);
}

void ColumnBox::startDrag() {
    DragData data;
    const QTextCursor c = textCursor();
    const bool whole = c.selectionStart() == 0 && c.selectionEnd() == documentEnd();
    data.text = whole ? text() : c.selectedText().replace(QChar::ParagraphSeparator, "\r\n");
    if (data.text.isEmpty())
        return;
    int32_t allowed = kDropEffectCopy | kDropEffectMove;  // what the box offers by itself
    if (events_)
        events_->rtbText_OLEStartDrag(static_cast<int16_t>(index_), data, allowed);
    const Qt::DropActions actions = dropActions(allowed);
    if (!actions)
        return;
    auto* mime = new QMimeData;
    // Plain text with '\n' breaks; the platform layer writes its own line ends.
    QString plain = data.text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mime->setText(plain);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(actions, actions & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
    // Only a copy was offered, so nothing in the box changes, whatever the
    // receiving program did.
}
