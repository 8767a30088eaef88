// SPDX-License-Identifier: MIT
#include "qt/column/quiet_while_entering.h"

#include <QAccessible>

namespace {

const QObject* quietColumn = nullptr;
QAccessible::UpdateHandler handlerBeforeQuiet = nullptr;

// Every event but the quiet column's selection and caret goes on to where
// it went before: the handler installed then, or Qt's own bridge.
void passOnAllButTheQuiet(QAccessibleEvent* event) {
    if (quietColumn && event->object() == quietColumn &&
        (event->type() == QAccessible::TextSelectionChanged ||
         event->type() == QAccessible::TextCaretMoved))
        return;
    if (handlerBeforeQuiet) {
        handlerBeforeQuiet(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passOnAllButTheQuiet);
}

}  // namespace

QuietWhileEntering::QuietWhileEntering(const QObject* column) : outerColumn_(quietColumn) {
    if (!outerColumn_)
        handlerBeforeQuiet = QAccessible::installUpdateHandler(passOnAllButTheQuiet);
    quietColumn = column;
}

QuietWhileEntering::~QuietWhileEntering() {
    quietColumn = outerColumn_;
    if (!outerColumn_) {
        QAccessible::installUpdateHandler(handlerBeforeQuiet);
        handlerBeforeQuiet = nullptr;
    }
}
