// SPDX-License-Identifier: MIT
#pragma once

#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

#include "qt/column/caret_paragraph_layout.h"
#include "qt/column/layout_keeper.h"
#include "qt/column/line_wrap_rule.h"
#include "qt/column/slot_documents.h"

class EventHandlers;

// One column of the strip: a plain-text box whose text reads and writes with
// CR LF line breaks, which reports its presses, clicks and focus changes to
// the logic, and which runs its own drag so that only the effects the logic
// allows are offered (the text control's own drag would also offer a move).
// A drag that comes back to its own column drops nothing there. Lines wrap
// at the column's width (LineWrapRule); a text the program sets starts a new
// undo history. The box shows one document for each slot of the store it
// shows (SlotDocuments), so that each slot keeps its own undo history, and
// each keeps the layout of its lines while other slots are shown
// (LayoutKeeper): a page turn lays out nothing that was laid out before.
class ColumnBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // `logicalFocus` is shared by the strip's ten columns, and so may be
    // `layoutKeeper`; without one the box has one of its own.
    ColumnBox(int index, int& logicalFocus, QWidget* parent,
              std::shared_ptr<LayoutKeeper> layoutKeeper = nullptr);
    ~ColumnBox() override;

    void setEvents(EventHandlers* events) { events_ = events; }
    // Runs after a drag from here was dropped into another program, once the
    // column has let go of its selection: the keyboard may follow the drop.
    void setDroppedElsewhere(std::function<void()> droppedElsewhere) {
        droppedElsewhere_ = std::move(droppedElsewhere);
    }
    int index() const { return index_; }

    // The text with CR LF line breaks. A text set and not edited since reads
    // back exactly as it was set, lone LF and CR included.
    QString text() const;
    // text() as it stands now, for another thread to read: after an edit,
    // the last snapshot with only what changed since read from the document.
    SnapshotPtr textSnapshot() const;
    void setText(const QString& text);

    // Shows the slot's document, with the slot's undo history when it still
    // holds `text`; otherwise `text` is set into it, a new history.
    void showSlotText(int slot, const QString& text);
    // The whole text replaced as one edit of the user's: an undo gives back
    // the text before. The caret goes to the start.
    void editText(const QString& text);
    // Every slot's document goes: each begins a new history when it is shown
    // next. Until then the box shows a document of its own.
    void beginNewHistories();
    // How many slots have a document, for the tests.
    int slotDocumentCount() const { return slotDocuments_.count(); }

    // The whole text selected, or nothing selected and the caret at the start.
    void selectWholeText();
    void clearSelectionToStart();
    // The stretch [start, start + length) of text() selected and in view.
    void selectPart(qsizetype start, qsizetype length);

    // Moves the focus here; the logic sees the lost- and got-focus events
    // before this returns. The window losing and regaining activation, or a
    // popup menu, is no change of focus for the logic.
    void takeFocus();

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void press(QMouseEvent* e);
    void startDrag();
    void offerWholeTextAsPrimary();
    void moveLogicalFocusHere();
    void showDocument(ColumnDocument& document);
    bool holdsBarFor(const ColumnDocument& document, bool made) const;
    bool needsBar(const QString& shown) const;
    int documentEnd() const;
    void fitVerticalScrollBar();
    int verticalScrollBarWidth() const;

    const int index_;
    EventHandlers* events_ = nullptr;
    std::function<void()> droppedElsewhere_;
    bool dragArmed_ = false;    // pressed on the selected text; a move may drag it
    bool basePressed_ = false;  // the text control itself handled the press
    QPoint pressPos_;
    int& logicalFocus_;
    // The drag running from here ended with a drop on another column.
    bool droppedInStrip_ = false;
    // Before the documents, which it must outlive.
    const std::shared_ptr<LayoutKeeper> layoutKeeper_;
    // The document shown before any slot, and while no slot has one (for a
    // moment, as a load begins new histories). The box wraps it itself, as
    // any box does: no hidden box is made for it.
    ColumnDocument own_;
    SlotDocuments slotDocuments_;
    ColumnDocument* shown_ = &own_;
    LineWrapRule lineWrap_{*this};
    CaretParagraphLayout caretParagraph_{*this};  // idle while the caret blinks
};
