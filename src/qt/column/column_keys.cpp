// SPDX-License-Identifier: MIT
#include "qt/column/column_keys.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// Sees a column's key presses before the text box does: a key handled here returns true and goes
// no further, while other events return false and reach the box as usual. The cast of the watched
// object needs the filter installed on a QPlainTextEdit.
class ColumnKeys final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        auto* column = static_cast<QPlainTextEdit*>(watched);
        // Compared for equality once the keypad flag is gone, so Ctrl+Shift+Y does not count as
        // Ctrl+Y.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier) {
            openMenuAtCaret(column, key->modifiers());
            return true;
        }
        if (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier) {
            column->redo();
            return true;
        }
        return false;
    }

private:
    // Where Qt puts the menu the Menu key opens: at the middle of the caret.
    static void openMenuAtCaret(QPlainTextEdit* column, Qt::KeyboardModifiers modifiers) {
        const QPoint at = column->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, column->mapToGlobal(at), modifiers);
        // Sent, not posted: the event lives on the stack and is handled before this returns.
        QApplication::sendEvent(column, &menu);
    }
};

}  // namespace

void addColumnKeys(QPlainTextEdit* column) {
    // The column owns the filter as its parent and deletes it with itself.
    column->installEventFilter(new ColumnKeys(column));
}
