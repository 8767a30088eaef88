// SPDX-License-Identifier: MIT
#include "qt/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QWindow>
#include <algorithm>

#include "core/event_handlers.h"
#include "core/twips.h"
#include "platform/window_place_platform.h"
#include "platform/x11_frame_watch.h"
#include "qt/accessibility.h"
#include "qt/button_keys.h"
#include "qt/column_font.h"
#include "qt/column_keys.h"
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

// A window manager that frames late is waited for this long at most; a
// display without one never frames the window.
constexpr int kFrameTimeoutMs = 2000;

// How long the window waits after asking for a size before it compares the
// size the window system last reported with its own; each try that finds
// them still apart waits twice as long, up to 3.2 s, and after 16 tries
// (some 40 s of a window manager that never gives in) the window stops asking.
constexpr int kSettleMs = 100;
constexpr int kSettleDoublings = 5;
constexpr int kSettleTries = 16;

// How much Qt's Wayland platform may have added to a client size asked for
// at a scale but 1 (a pixel at the first showing, one at the activation).
constexpr int kScaleRoundingPixels = 2;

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
    for (int i = 0; i < kColumnCount; ++i) {
        auto* box = new ColumnBox(i, logicalFocus_, this);
        box->setGeometry(toPixels(window::columnRectAtCreation(i)));
        box->setFont(font);
        box->setAccessibleName(window::columnAccessibleName(i));
        addColumnKeys(box);
        columns_[i] = box;
    }
    showPage(0);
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

    frameTimeout_.setSingleShot(true);
    frameTimeout_.setInterval(kFrameTimeoutMs);
    connect(&frameTimeout_, &QTimer::timeout, this, [this] {
        framed_ = true;
        // With no frame known, the outer size asked for is given to the client
        // area; a window manager that frames the window later takes it back.
        if (margins().isNull() && (pending_.width || pending_.height))
            sizedWithoutFrame_ = outerGeometry();
        applyPendingWhenFramed();
    });
    settle_.setSingleShot(true);
    connect(&settle_, &QTimer::timeout, this, &MainWindow::settle);
    // A window manager that answers a size with another one: the resize pass
    // looks at the size the window has then, after the event that said so.
    if (X11FrameWatch::connection())
        x11_ = std::make_unique<X11FrameWatch>(*this, [this] {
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
    if (x11_)
        return x11_->frame();
    const QWindow* w = windowHandle();
    return w ? w->frameMargins() : QMargins();
}

QRect MainWindow::outerGeometry() const {
    if (x11_)
        return x11_->outer();
    const QRect frame = frameGeometry();
    QSize size = frame.size();
    if (asked_ && isAskedSizeRounded(this->size(), asked_->client))
        size = asked_->outer;
    return QRect(pending_.left.value_or(frame.x()), pending_.top.value_or(frame.y()),
                 pending_.width.value_or(size.width()), pending_.height.value_or(size.height()));
}

// At a scale but 1 Qt's Wayland platform rounds the frame it draws about
// the client area: each time it applies a configure that leaves the size to
// the window (at the first showing, at each activation), it gives the
// client area a pixel more each way. Taken as the window's size, that would
// grow the window at every start. So while the client area is what was
// asked or at most kScaleRoundingPixels larger, the outer size is the one
// asked for. At scale 1 sizes are exact.
bool MainWindow::isAskedSizeRounded(const QSize& client, const QSize& asked) const {
    if (devicePixelRatioF() == 1.0)
        return client == asked;
    const QSize grown = client - asked;
    return grown.width() >= 0 && grown.height() >= 0 && grown.width() <= kScaleRoundingPixels &&
           grown.height() <= kScaleRoundingPixels;
}

void MainWindow::setOuterGeometry(const QRect& outer, bool placeAsked) {
    const QRect now = outerGeometry();
    if (x11_) {
        OuterParts parts;
        if (placeAsked || outer.x() != now.x())
            parts.left = outer.x();
        if (placeAsked || outer.y() != now.y())
            parts.top = outer.y();
        if (outer.width() != now.width())
            parts.width = outer.width();
        if (outer.height() != now.height())
            parts.height = outer.height();
        x11_->ask(parts);
        return;
    }
    if (outer.width() != now.width())
        widthAsked_ = true;
    if (!framed_) {
        if (outer.x() != now.x())
            pending_.left = outer.x();
        if (outer.y() != now.y())
            pending_.top = outer.y();
        if (outer.width() != now.width())
            pending_.width = outer.width();
        if (outer.height() != now.height())
            pending_.height = outer.height();
    }
    // Only what changes or was asked for is passed on: a move nobody asked
    // for would take the window manager's own placement of a new window away.
    if (placeAsked || outer.topLeft() != now.topLeft())
        move(outer.topLeft());  // a top-level window's position is its frame's
    // Qt never maps a top-level window whose client area is empty, and unmaps
    // one that becomes empty while the widget still counts as shown: no close
    // could reach it and the program would run on unseen. At least one pixel
    // each way keeps it mapped, as an X window always is.
    const QMargins m = margins();
    const QSize client(std::max(1, outer.width() - m.left() - m.right()),
                       std::max(1, outer.height() - m.top() - m.bottom()));
    if (framed_ || !m.isNull())
        asked_ = AskedSize{outer.size(), client};
    if (client != size()) {
        resize(client);
        if (isVisible() && settleTries_ < kSettleTries) {
            settle_.setInterval(kSettleMs << std::min(settleTries_, kSettleDoublings));
            settle_.start();
        }
    }
}

// While the user drags the frame, the window manager can answer the size the
// strip asks for with the size the drag gives, the one it reported last; Qt
// passes on no second report of an unchanged size, so the widget would keep
// the size it asked for while the window has the other. The size the window
// system last reported wins: taking it runs the resize pass once more.
void MainWindow::settle() {
    const QWindow* w = windowHandle();
    if (x11_ || !w || !isVisible() || isFixedByState())
        return;
    const QSize reported = w->geometry().size();
    if (!reported.isValid() || reported == size()) {
        settleTries_ = 0;
        return;
    }
    ++settleTries_;
    resize(reported);
}

void MainWindow::fitUnaskedWidthInto(const QRect& area) {
    if (x11_) {
        x11_->fitUnaskedWidthInto(area);
        return;
    }
    // A Wayland compositor frames the window as X11's window managers do,
    // but the frame is not known before the window is shown: the outer width
    // asked for waits for it, and the client area then takes the rest. (Qt's
    // offscreen platform draws no frame and has no screen to reach.)
    if (platformTellsWindowPlace(QGuiApplication::platformName()))
        return;
    const QRect outer = outerGeometry();
    if (!widthAsked_ && outer.width() > area.width()) {
        setOuterGeometry(QRect(outer.topLeft(), QSize(area.width(), outer.height())));
        widthAsked_ = false;  // the screen's width, not one that was stored
    }
}

void MainWindow::applyPendingWhenFramed() {
    if (!framed_ || !pending_.any())
        return;
    const QRect outer = outerGeometry();
    pending_ = {};
    if (frameGeometry() != outer)
        setOuterGeometry(outer);
}

// A window manager that framed the window after the wait put its frame around
// the outer size asked for: unless someone has sized the window since, the
// size becomes the outer one again, now that the frame is known.
void MainWindow::fitLateFrame() {
    if (!sizedWithoutFrame_ || !isVisible() || margins().isNull())
        return;
    const QRect asked = *sizedWithoutFrame_;
    sizedWithoutFrame_.reset();
    const QSize givenToClient(std::max(1, asked.width()), std::max(1, asked.height()));
    if (size() == givenToClient && !isFixedByState())
        setOuterGeometry(QRect(frameGeometry().topLeft(), asked.size()));
}

bool MainWindow::isFixedByState() const {
    return windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
}

bool MainWindow::placeIsKnown() const {
    return !x11_ || x11_->placeIsKnown();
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
    if (asked_ && !isAskedSizeRounded(size(), asked_->client))
        asked_.reset();  // sized otherwise: by the user, or the window manager
    if (e->spontaneous())
        settleTries_ = 0;  // the window system reports again: a new round
    ++resizeEvents_;
    if (events_)
        events_->Form_Resize();
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    if (x11_)
        return;
    fitLateFrame();
    if (!framed_ && isVisible() && !margins().isNull()) {
        framed_ = true;
        applyPendingWhenFramed();
    }
}

bool MainWindow::event(QEvent* e) {
    const bool result = QWidget::event(e);
    if (x11_)
        return result;
    if (e->type() == QEvent::Show && !framed_)
        frameTimeout_.start();
    if (e->type() == QEvent::Expose || e->type() == QEvent::Resize)
        fitLateFrame();
    if (!framed_ && isVisible() && !margins().isNull() &&
        (e->type() == QEvent::Expose || e->type() == QEvent::UpdateRequest ||
         e->type() == QEvent::WindowActivate || e->type() == QEvent::Resize)) {
        framed_ = true;
        applyPendingWhenFramed();
    }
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
