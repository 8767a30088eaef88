// SPDX-License-Identifier: MIT
#include "qt/main_window.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "core/event_handlers.h"
#include "core/twips.h"
#include "platform/strip_frame.h"
#include "platform/window_activation.h"
#include "qt/accessibility.h"
#include "qt/button_keys.h"
#include "qt/column/column_font.h"
#include "qt/column/column_keys.h"
#include "qt/find_line.h"
#include "qt/pictures.h"
#include "qt/strip_shortcuts.h"
#include "qt/switch_button.h"
#include "window/strip_layout.h"

namespace {

QRect toPixels(const window::TwipsRect& r) {
    return QRect(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width),
                 twipsToPixels(r.height));
}

using window::Button;

const window::ButtonLayout& layoutOf(Button b) {
    return *std::find_if(window::kButtons.begin(), window::kButtons.end(),
                         [b](const window::ButtonLayout& l) { return l.button == b; });
}

const ButtonFace& initialFace(Button b) {
    switch (b) {
        case Button::Load:
            return loadButtonFace();
        case Button::Save:
            return saveButtonFace();
        case Button::OnTop:
            return onTopButtonFace(true);
        case Button::Note:
            return noteButtonFace(0);
        case Button::MemoGroup:
            break;
    }
    return memoGroupButtonFace(0);
}

QString buttonName(Button b) {
    switch (b) {
        case Button::Load:
            return QStringLiteral("loadButton");
        case Button::Save:
            return QStringLiteral("saveButton");
        case Button::OnTop:
            return QStringLiteral("onTopButton");
        case Button::Note:
            return QStringLiteral("noteButton");
        case Button::MemoGroup:
            return QStringLiteral("memoGroupButton");
    }
    return {};
}

// The on-top button is a switch, which assistive technology reports as on
// while it shows the yellow 前, as created.
QPushButton* makeButton(Button b, QWidget* parent) {
    if (b != Button::OnTop)
        return new QPushButton(parent);
    auto* button = new SwitchButton(parent);
    button->setChecked(true);
    return button;
}

}  // namespace

MainWindow::MainWindow() {
    installStripAccessibility();
    setObjectName(QStringLiteral("strip"));
    setWindowTitle(window::kCaption);
    setWindowIcon(::windowIcon());  // the mouse, not QWidget's own windowIcon()
    // A sizable frame with a title bar, asking for no maximize button: the
    // strip's height is bounded, and a maximized window is not laid out (its
    // height cannot be corrected). Some window managers (openbox) offer the
    // button all the same; maximized, the columns keep their layout.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(window::kBackRed, window::kBackGreen, window::kBackBlue));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(twipsToPixels(window::kClientWidth), twipsToPixels(window::kClientHeight));

    for (const window::ButtonLayout& b : window::kButtons) {
        QPushButton* button = makeButton(b.button, this);
        button->setObjectName(buttonName(b.button));
        button->setGeometry(toPixels(b.rect));
        buttons_[b.button] = button;
        showPicture(b.button, initialFace(b.button));
        button->setToolTip(b.toolTip);
        button->setAccessibleName(b.accessibleName);
        button->setAccessibleDescription(spokenText(b.toolTip));
        button->setVisible(b.visible);
        if (!b.visible)
            button->setFocusPolicy(Qt::NoFocus);
        else
            clickOnEnter(button);
    }
    const QFont font = columnFont();
    // One hidden box wraps the documents of all ten columns.
    const auto layoutKeeper = std::make_shared<LayoutKeeper>();
    for (int i = 0; i < kColumnCount; ++i) {
        auto* box = new ColumnBox(i, logicalFocus_, this, layoutKeeper);
        box->setGeometry(toPixels(window::columnRectAtCreation(i)));
        box->setFont(font);
        box->setAccessibleName(window::columnAccessibleName(i));
        addColumnKeys(box);
        columns_[i] = box;
    }
    showPage(0);
    dropActivation_ = windowActivationForPlatform();
    for (ColumnBox* box : columns_)
        box->setDroppedElsewhere([this] { dropActivation_->activateOtherWindowUnderPointer(); });
    // Columns 0..9, then the buttons by their tab index, back to column 0.
    QList<QWidget*> order(columns_.begin(), columns_.end());
    std::vector<window::ButtonLayout> tabbed;
    for (const window::ButtonLayout& b : window::kButtons)
        if (b.tabIndex >= 0)
            tabbed.push_back(b);
    std::sort(tabbed.begin(), tabbed.end(),
              [](const auto& a, const auto& b) { return a.tabIndex < b.tabIndex; });
    for (const auto& b : tabbed) order << buttons_[b.button];
    for (int i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    addStripShortcuts(this, [this](void (EventHandlers::*handler)()) {
        if (events_)
            (events_->*handler)();
    });
    addFindShortcuts();

    // A window manager that answers a size with another one: the resize pass
    // looks at the size the window has then, after the event that said so.
    frame_ = makeStripFrame(*this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (events_ && !isFixedByState())
                    events_->Form_Resize();
            },
            Qt::QueuedConnection);
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::setEvents(EventHandlers* events) {
    events_ = events;
    if (findLine_)
        findLine_->setEvents(events);
    for (ColumnBox* c : columns_) c->setEvents(events);
    auto wire = [&](Button b, void (EventHandlers::*handler)()) {
        connect(buttons_[b], &QAbstractButton::clicked, this, [this, handler] {
            if (events_)
                (events_->*handler)();
        });
    };
    wire(Button::Load, &EventHandlers::cmdLoad_Click);
    wire(Button::Save, &EventHandlers::cmdSave_Click);
    wire(Button::OnTop, &EventHandlers::cmdFront_Click);
    wire(Button::Note, &EventHandlers::cmdNoteNo_Click);
    wire(Button::MemoGroup, &EventHandlers::cmdMemoNo_Click);
}

// Ctrl+F opens the find line; F3 in the strip finds the next snippet too,
// as it does in the line.
void MainWindow::addFindShortcuts() {
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    find->setContext(Qt::WindowShortcut);
    find->setAutoRepeat(false);
    connect(find, &QShortcut::activated, this, &MainWindow::openFindLine);
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    next->setContext(Qt::WindowShortcut);
    connect(next, &QShortcut::activated, this, [this] {
        if (events_)
            events_->txtFind_FindNext();
    });
}

void MainWindow::openFindLine() {
    if (!findLine_) {
        findLine_ = new FindLine(this, [this] { return outerGeometry(); });
        findLine_->setEvents(events_);
    }
    findLine_->open();
}

void MainWindow::showFoundCount(int snippets) {
    if (findLine_)
        findLine_->showFoundCount(snippets);
}

void MainWindow::showPicture(Button b, const ButtonFace& face) {
    QAbstractButton* button = buttons_.at(b);
    button->setIcon(face.icon);
    button->setIconSize(face.size);
}

void MainWindow::showNote(int note) {
    showPicture(Button::Note, noteButtonFace(note));
    showPage(note);
}

void MainWindow::showOnTop(bool onTop) {
    showPicture(Button::OnTop, onTopButtonFace(onTop));
    buttons_.at(Button::OnTop)->setChecked(onTop);
}

// Assistive technology tells each column's page beside its name, and the
// note button's name and description say which page shows. A turn to
// another page announces the focused column again, with its new text.
void MainWindow::showPage(int note) {
    const QString page = window::notePageName(note);
    for (ColumnBox* c : columns_) c->setAccessibleDescription(page);
    QAbstractButton* noteButton = buttons_.at(Button::Note);
    const window::ButtonLayout& layout = layoutOf(Button::Note);
    noteButton->setAccessibleName(layout.accessibleName + u' ' + page);
    noteButton->setAccessibleDescription(page + u'。' + spokenText(layout.toolTip));
    if (shownPage_ && *shownPage_ != note)
        announceFocusedColumnAgain(this);
    shownPage_ = note;
}

QMargins MainWindow::margins() const {
    return frame_->frame();
}

QRect MainWindow::outerGeometry() const {
    return frame_->outer();
}

void MainWindow::setOuterGeometry(const QRect& outer, bool placeAsked) {
    frame_->ask(outer, placeAsked);
}

void MainWindow::fitUnaskedWidthInto(const QRect& area) {
    frame_->fitUnaskedWidthInto(area);
}

bool MainWindow::isFixedByState() const {
    return windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

bool MainWindow::placeIsKnown() const {
    return frame_->placeIsKnown();
}

int MainWindow::frameHeight() const {
    const QMargins m = margins();
    return m.top() + m.bottom();
}

int MainWindow::minimizedHeight() const {
    return std::min(margins().top(), 47);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (frame_)  // made last in the constructor: events come before it
        frame_->resized(e->spontaneous());
    ++resizeEvents_;
    if (events_)
        events_->Form_Resize();
}

bool MainWindow::event(QEvent* e) {
    const bool result = QWidget::event(e);
    if (frame_)
        frame_->afterEvent(e);
    return result;
}

void MainWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Minimizing changes nothing; restoring lays the columns out again.
    if (e->type() == QEvent::WindowStateChange && !isFixedByState() && events_)
        events_->Form_Resize();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (events_)
        events_->Form_Unload();
    e->accept();
}
