// SPDX-License-Identifier: MIT
#include "qt/button_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

bool isEnter(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
           (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

class EnterClicks final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (!isEnter(key))
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        // A held key repeats neither the press nor the click. The focus
        // leaving while the key is held takes the button up without a click.
        if (key->isAutoRepeat())
            return true;
        if (e->type() == QEvent::KeyPress) {
            button->setDown(true);
        } else if (button->isDown()) {
            button->setDown(false);
            button->click();
        }
        return true;
    }
};

}  // namespace

void clickOnEnter(QAbstractButton* button) {
    button->installEventFilter(new EnterClicks(button));
}
