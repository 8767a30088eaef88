// SPDX-License-Identifier: MIT
#include "qt/column/column_box.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

#include "core/event_handlers.h"
#include "qt/column/quiet_while_entering.h"

namespace {

// CR LF and a lone CR show as line breaks in the box: one pass over the
// text, as part of every page switch.
QString shownForm(const QString& text) {
    const qsizetype firstCr = text.indexOf(QLatin1Char('\r'));
    if (firstCr < 0)
        return text;
    QString shown(text.size(), Qt::Uninitialized);
    const QChar* in = text.constData();
    QChar* out = shown.data();
    std::copy(in, in + firstCr, out);
    qsizetype n = firstCr;
    for (qsizetype i = firstCr; i < text.size(); ++i) {
        if (in[i] != QLatin1Char('\r')) {
            out[n++] = in[i];
            continue;
        }
        out[n++] = QLatin1Char('\n');
        if (i + 1 < text.size() && in[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    shown.truncate(n);
    return shown;
}

}  // namespace

ColumnBox::ColumnBox(int index, int& logicalFocus, QWidget* parent,
                     std::shared_ptr<LayoutKeeper> layoutKeeper)
    : QPlainTextEdit(parent),
      index_(index),
      logicalFocus_(logicalFocus),
      layoutKeeper_(layoutKeeper ? std::move(layoutKeeper) : std::make_shared<LayoutKeeper>()),
      own_(font()) {
    setObjectName(QStringLiteral("column%1").arg(index));
    setTabChangesFocus(true);  // Tab walks the strip's tab order
    // Lines wrap at the column's width, so there is never more to scroll
    // sideways than part of a character in a column narrower than one.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lineWrap_.showDocument(own_.document);
}

ColumnBox::~ColumnBox() {
    // The documents go with the members, before the text control that shows
    // one: it is given a document of its own first.
    setDocument(nullptr);
}

QString ColumnBox::text() const {
    if (!document()->isModified())
        return shown_->setText;
    if (!shown_->readBack)
        shown_->readBack = joinedText(*document());
    return *shown_->readBack;
}

SnapshotPtr ColumnBox::textSnapshot() const {
    if (!document()->isModified())
        return TextSnapshot::whole(shown_->setText);
    return shown_->snapshots.take(*document());
}

void ColumnBox::setText(const QString& text) {
    shown_->setText = text;
    const QString shown = shownForm(text);
    // A text of more paragraphs than the column shows lines needs the bar:
    // given the bar first, it is laid out once, beside it.
    const bool barFirst = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                          !verticalScrollBar()->isVisible() && needsBar(shown);
    if (barFirst)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Leaves the document unmodified, with an undo history that begins here.
    lineWrap_.setPlainText(shown);
    if (barFirst)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Each paragraph takes a line at least.
bool ColumnBox::needsBar(const QString& shown) const {
    const int linesShown = viewport()->height() / std::max(1, fontMetrics().lineSpacing());
    return shown.count(QLatin1Char('\n')) >= linesShown;
}

void ColumnBox::showSlotText(int slot, const QString& text) {
    bool made = false;
    ColumnDocument& d = slotDocuments_.forSlot(slot, font(), made);
    const bool holdBar = holdsBarFor(d, made);
    if (holdBar)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    showDocument(d);
    // The slot's text as the column last gave it to the store: its history
    // goes on. (A text read back since the last edit is not read again.)
    if (made || this->text() != text)
        setText(text);
    if (holdBar)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);  // as long as the text needs it
}

// Each change of the bar changes the width the text wraps at, and lays out
// all of it again. A text that had the bar beside it when it was last shown
// gets the bar back before it is shown, so that it keeps its lines, also
// after a page whose text needed no bar; a new document keeps the bar while
// it is given its text (empty, it would need none).
bool ColumnBox::holdsBarFor(const ColumnDocument& document, bool made) const {
    if (verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        return false;
    const bool barShown = verticalScrollBar()->isVisible();
    if (made)
        return barShown;  // a long text keeps it; a short one lets it go once
    return !barShown && document.wrapWidth == viewport()->width() - verticalScrollBarWidth();
}

void ColumnBox::editText(const QString& text) {
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(shownForm(text));
    setTextCursor(QTextCursor(document()));
}

void ColumnBox::beginNewHistories() {
    showDocument(own_);
    slotDocuments_.clear();
}

// A document shown anew starts with its caret at the start and its first
// line at the top, as a text set into the box does.
void ColumnBox::showDocument(ColumnDocument& document) {
    if (&document == shown_)
        return;
    shown_ = &document;
    // Laid out anew only where the column's width changed since it was shown.
    if (&document != &own_)
        layoutKeeper_->wrapAt(document.document, document.wrapWidth, viewport()->width());
    lineWrap_.showDocument(document.document);
    // The box's font reaches only the document it shows when it changes.
    if (document.document.defaultFont() != font())
        document.document.setDefaultFont(font());
    verticalScrollBar()->setValue(0);
    // A document not laid out again tells the box of no change to paint:
    // the box paints all of it anew, as it does after a layout.
    viewport()->update();
}

bool ColumnBox::event(QEvent* e) {
    // Before the scroll area lays out its bars for the new size or font.
    if (e->type() == QEvent::Resize || e->type() == QEvent::FontChange)
        fitVerticalScrollBar();
    return QPlainTextEdit::event(e);
}

// The shown document is wrapped at the new width before the text control
// hears of it: wrapped by the control, it would be laid out again at each
// later showing.
void ColumnBox::resizeEvent(QResizeEvent* e) {
    if (shown_ != &own_)
        layoutKeeper_->wrapAt(shown_->document, shown_->wrapWidth, viewport()->width());
    QPlainTextEdit::resizeEvent(e);
}

// Where the vertical bar would leave the text no width, the text layout takes
// the box to be of unlimited width and lays each paragraph out as one line:
// the bar is then not needed and goes, the text wraps at the width it gives
// back and needs the bar again, and so on for good. The bar is offered only
// where a character still fits beside it.
void ColumnBox::fitVerticalScrollBar() {
    const int besideBar = contentsRect().width() - verticalScrollBarWidth();
    setVerticalScrollBarPolicy(besideBar >= fontMetrics().averageCharWidth()
                                   ? Qt::ScrollBarAsNeeded
                                   : Qt::ScrollBarAlwaysOff);
}

// What the vertical bar takes of the viewport's width while it is shown.
int ColumnBox::verticalScrollBarWidth() const {
    return verticalScrollBar()->sizeHint().width();
}

int ColumnBox::documentEnd() const {
    return document()->characterCount() - 1;
}

// The caret stands at the start, so that the box keeps the start of the
// text in view (it scrolls to show the caret), where a long snippet shows
// what it is; the selection is the whole text either way.
void ColumnBox::selectWholeText() {
    QTextCursor c = textCursor();
    c.setPosition(documentEnd());
    c.setPosition(0, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void ColumnBox::clearSelectionToStart() {
    QTextCursor c = textCursor();
    c.setPosition(0);
    setTextCursor(c);
}

// text() counts a line break as CR LF, the document as one character.
void ColumnBox::selectPart(qsizetype start, qsizetype length) {
    const QString t = text();
    const auto inDocument = [&t, this](qsizetype at) {
        at = std::clamp<qsizetype>(at, 0, t.size());
        const qsizetype crLfs = QStringView(t).first(at).count(QLatin1String("\r\n"));
        return int(std::min<qsizetype>(at - crLfs, documentEnd()));
    };
    QTextCursor c = textCursor();
    c.setPosition(inDocument(start));
    c.setPosition(inDocument(start + length), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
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
        events_->rtbText_LostFocus(old);
    events_->rtbText_GotFocus(index_);
}

void ColumnBox::focusInEvent(QFocusEvent* e) {
    // Qt tells assistive technology of the focus after this returns; the
    // selection made here is read with it, not before it.
    const QuietWhileEntering quiet(this);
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
            events_->rtbText_LostFocus(index_);
    }
}

void ColumnBox::press(QMouseEvent* e) {
    if (events_)
        events_->rtbText_MouseDown(index_);
    // The middle button is the paste gesture on X: it leaves the selection
    // that another program may hold as it is.
    if (e->button() != Qt::MiddleButton)
        offerWholeTextAsPrimary();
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
        events_->rtbText_Click(index_);
}

// As a mouse selection does in any X text box, the whole text a press has
// selected becomes the PRIMARY selection, which a middle click in another
// program pastes. The text control offers only what the mouse itself
// selected, and a press here selects through the logic. A platform without
// such a selection is left alone.
void ColumnBox::offerWholeTextAsPrimary() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    const QTextCursor c = textCursor();
    if (!c.hasSelection() || c.selectionStart() != 0 || c.selectionEnd() != documentEnd())
        return;
    // Plain text with '\n' breaks, as a drag gives it.
    QString plain = text();
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    clipboard->setText(plain, QClipboard::Selection);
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
    if (auto* from = qobject_cast<ColumnBox*>(e->source()); from && e->isAccepted())
        from->droppedInStrip_ = true;
}

void ColumnBox::startDrag() {
    const QTextCursor c = textCursor();
    const bool whole = c.selectionStart() == 0 && c.selectionEnd() == documentEnd();
    const QString dragged =
        whole ? text() : c.selectedText().replace(QChar::ParagraphSeparator, "\r\n");
    if (dragged.isEmpty())
        return;
    // Without the logic the box offers what a text box offers by itself.
    const Qt::DropActions actions =
        events_ ? events_->rtbText_OLEStartDrag(index_) : Qt::CopyAction | Qt::MoveAction;
    if (!actions)
        return;
    auto* mime = new QMimeData;
    // Plain text with '\n' breaks; the platform layer writes its own line ends.
    QString plain = dragged;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    mime->setText(plain);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    droppedInStrip_ = false;
    const Qt::DropAction done =
        drag->exec(actions, actions & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
    // Only a copy was offered, so the text stays whatever the receiving
    // program did. Dropped into another program, the snippet is no longer
    // selected, and the keyboard is asked to follow the drop there (a drop
    // moves no focus by itself); where the window system keeps it here, the
    // next key, meant for that program, cannot replace the snippet. A drop on
    // another column or none at all leaves the selection as it is.
    if (done != Qt::IgnoreAction && !droppedInStrip_) {
        clearSelectionToStart();
        if (droppedElsewhere_)
            droppedElsewhere_();
    }
}
