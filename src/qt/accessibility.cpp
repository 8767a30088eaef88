// SPDX-License-Identifier: MIT
#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "qt/column_box.h"
#include "qt/main_window.h"
#include "qt/switch_button.h"

namespace {

// A widget's children as shown: those hidden on their own (not merely inside
// a hidden window) are left out, as are separate windows (popups, dialogs).
QWidgetList shownChildren(const QWidget* parent) {
    QWidgetList shown;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && !w->isWindow() && w->isVisibleTo(parent))
            shown << w;
    }
    return shown;
}

QAccessibleInterface* shownChild(const QWidget* parent, int index) {
    const QWidgetList shown = shownChildren(parent);
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int indexOfShownChild(const QWidget* parent, const QAccessibleInterface* child) {
    if (!child)
        return -1;
    return shownChildren(parent).indexOf(qobject_cast<QWidget*>(child->object()));
}

// The strip window: a frame whose children are its shown controls.
class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override { return shownChild(widget(), index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return indexOfShownChild(widget(), child);
    }
};

// The on-top button: a check box to assistive technology, on while checked.
// Its actions click it, as the mouse does; the program then sets the state
// (Qt's own toggle action would change the checked state behind its back).
class SwitchAccessible final : public QAccessibleWidget {
public:
    explicit SwitchAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names;
        if (button()->isEnabled())
            names << toggleAction() << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == toggleAction() || action == pressAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }
};

// A column: an editable multi-line text whose children are its shown parts
// (the viewport, a scroll bar while the text overflows). Offsets count the
// UTF-16 units of the text as shown, one for each line break.
class ColumnAccessible final : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface {
public:
    explicit ColumnAccessible(QPlainTextEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.selectableText = true;
        if (box()->isReadOnly())
            s.readOnly = true;
        else
            s.editable = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return box()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return int(shownChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override { return shownChild(widget(), index); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return indexOfShownChild(widget(), child);
    }

    // The one selection a text box has.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor c = box()->textCursor();
        if (index == 0 && c.hasSelection()) {
            *start = c.selectionStart();
            *end = c.selectionEnd();
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index != 0)
            return;
        QTextCursor c = box()->textCursor();
        c.clearSelection();
        box()->setTextCursor(c);
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0)
            return;
        QTextCursor c = box()->textCursor();
        c.setPosition(clamped(start));
        c.setPosition(clamped(end), QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }

    int cursorPosition() const override { return box()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor c = box()->textCursor();
        c.setPosition(clamped(position));
        box()->setTextCursor(c);
    }

    QString text(int start, int end) const override {
        if (start < 0 || end < start)
            return {};
        return box()->toPlainText().mid(start, end - start);
    }
    int characterCount() const override { return box()->document()->characterCount() - 1; }

    // The character's box on the screen: from its caret position to the
    // next one on the same line, or as wide as the font draws it.
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount())
            return {};
        QTextCursor c(box()->document());
        c.setPosition(offset);
        QRect here = box()->cursorRect(c);
        c.setPosition(offset + 1);
        const QRect next = box()->cursorRect(c);
        const int width =
            next.top() == here.top() && next.left() > here.left()
                ? next.left() - here.left()
                : QFontMetrics(box()->font()).horizontalAdvance(text(offset, offset + 1));
        here.setWidth(std::max(1, width));
        return QRect(box()->viewport()->mapToGlobal(here.topLeft()), here.size());
    }

    // The character under a point on the screen, -1 outside the text's area.
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint p = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(p))
            return -1;
        const int position = box()->cursorForPosition(p).position();
        // The nearest caret position can lie after the character pointed at.
        if (position > 0) {
            QTextCursor c(box()->document());
            c.setPosition(position);
            const QRect after = box()->cursorRect(c);
            c.setPosition(position - 1);
            const QRect before = box()->cursorRect(c);
            if (after.left() > p.x() && before.top() == after.top())
                return position - 1;
        }
        return position;
    }

    // The column scrolls with its caret; a request to scroll leaves it as it is.
    void scrollToSubstring(int, int) override {}

    // Plain text: no attributes, over the whole text.
    QString attributes(int offset, int* start, int* end) const override {
        if (offset < 0 || offset > characterCount()) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = characterCount();
        return {};
    }

    // Edits go through the document, as typing does: the column counts as edited.
    void deleteText(int start, int end) override { replaceText(start, end, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (box()->isReadOnly())
            return;
        QTextCursor c(box()->document());
        c.setPosition(clamped(start));
        c.setPosition(clamped(end), QTextCursor::KeepAnchor);
        c.insertText(text);
    }

private:
    QPlainTextEdit* box() const { return static_cast<QPlainTextEdit*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// Qt asks for each class of an object, most derived first, before its own
// interfaces, which stand for everything else.
QAccessibleInterface* stripInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("MainWindow"))
        if (auto* window = qobject_cast<MainWindow*>(object))
            return new WindowAccessible(window);
    if (className == QLatin1String("SwitchButton"))
        if (auto* button = qobject_cast<SwitchButton*>(object))
            return new SwitchAccessible(button);
    if (className == QLatin1String("ColumnBox"))
        if (auto* box = qobject_cast<ColumnBox*>(object))
            return new ColumnAccessible(box);
    return nullptr;
}

}  // namespace

void installStripAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(stripInterface);
}
