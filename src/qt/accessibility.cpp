// SPDX-License-Identifier: MIT
#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "qt/column/column_box.h"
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

// What of a widget's rectangle on the screen its window shows: a column is
// taller than the strip (its lower part lies below the window's edge), and
// assistive technology should find nothing of it where it cannot be seen.
QRect cutToWindow(const QWidget* widget, const QRect& onScreen) {
    const QWidget* window = widget->window();
    const QRect shown(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect cut = onScreen.intersected(shown);
    return cut.isValid() ? cut : QRect(onScreen.topLeft(), QSize(0, 0));
}

// The column box a widget belongs to: itself, or the box it is a part of.
const ColumnBox* columnOf(const QObject* object) {
    for (; object; object = object->parent()) {
        if (auto* box = qobject_cast<const ColumnBox*>(object))
            return box;
        if (auto* w = qobject_cast<const QWidget*>(object); w && w->isWindow())
            return nullptr;
    }
    return nullptr;
}

// A part of a column (its viewport, a scroll bar's frame): as Qt offers it,
// with its extents cut to the window.
class ColumnPartAccessible final : public QAccessibleWidget {
public:
    explicit ColumnPartAccessible(QWidget* part) : QAccessibleWidget(part) {}
    QRect rect() const override { return cutToWindow(widget(), QAccessibleWidget::rect()); }
};

// A column's scroll bar: its value as Qt's own scroll bar offers it, its
// extents cut to the window.
class ColumnScrollBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ColumnScrollBarAccessible(QScrollBar* bar)
        : QAccessibleWidget(bar, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QRect rect() const override { return cutToWindow(widget(), QAccessibleWidget::rect()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return QString::number(bar()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->value(); }
    void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

private:
    QScrollBar* bar() const { return static_cast<QScrollBar*>(widget()); }
};

// A tooltip, read with its numerals in digits.
class ToolTipAccessible final : public QAccessibleWidget {
public:
    explicit ToolTipAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::ToolTip) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return spokenText(static_cast<QLabel*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
};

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

    QRect rect() const override { return cutToWindow(widget(), QAccessibleWidget::rect()); }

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
    if (className == QLatin1String("QScrollBar") && columnOf(object))
        return new ColumnScrollBarAccessible(static_cast<QScrollBar*>(object));
    if (className == QLatin1String("QWidget") && columnOf(object))
        return new ColumnPartAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("QTipLabel"))
        if (auto* label = qobject_cast<QLabel*>(object))
            return new ToolTipAccessible(label);
    return nullptr;
}

}  // namespace

QString spokenText(const QString& text) {
    QString spoken;
    spoken.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x2160 && u <= 0x216B)  // Ⅰ..Ⅻ
            spoken += QString::number(u - 0x2160 + 1);
        else if (u >= 0x2170 && u <= 0x217B)  // ⅰ..ⅻ
            spoken += QString::number(u - 0x2170 + 1);
        else
            spoken += c;
    }
    return spoken;
}

void announceFocusedColumnAgain(QWidget* window) {
    QMetaObject::invokeMethod(
        window,
        [window] {
            auto* box = qobject_cast<ColumnBox*>(QApplication::focusWidget());
            if (!box || box->window() != window)
                return;
            QAccessibleEvent focus(box, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

void installStripAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(stripInterface);
}
