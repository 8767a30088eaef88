#include "platform/qt/qt_toolkit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QWindow>
#include <cmath>

#include "app/form_events.h"
#include "app/runtime_error.h"
#include "platform/qt/pictures.h"
#include "ui/strip_layout.h"

namespace {

constexpr int kStartupTimerMs = 10;

RuntimeError refused(const char* what) {
    return RuntimeError(ErrorKind::ValueRefused, QString::fromLatin1(what));
}

int twipsToPixels(double twips) {
    const double px = std::round(twips / ui::kTwipsPerPixel);
    if (!std::isfinite(px) || px < -1e6 || px > 1e6)
        throw refused("window position or size out of range");
    return static_cast<int>(px);
}

double pixelsToTwips(int px) {
    return px * ui::kTwipsPerPixel;
}

}  // namespace

QtToolkit::QtToolkit() : window_(std::make_unique<StripWindow>()) {
    for (int i = 0; i < kColumnCount; ++i) {
        const ui::TwipsRect r = ui::columnRectAtCreation(i);
        columnTwips_[static_cast<size_t>(i)] = {float(r.left), float(r.width)};
    }
    dialogs_[Dialog::CommonDialog1] = std::make_unique<FileDialog>(window_.get());
    dialogs_[Dialog::CommonDialog2] = std::make_unique<FileDialog>(window_.get());
    // The start-up timer runs from the window's creation; its first tick can
    // only come from the event loop, so after Form_Load has returned.
    timer_.setInterval(kStartupTimerMs);
    timer_.start();
}

QtToolkit::~QtToolkit() {
    window_->setEvents(nullptr);
}

void QtToolkit::start(FormEvents& events) {
    events_ = &events;
    window_->setEvents(&events);
    QObject::connect(&timer_, &QTimer::timeout, window_.get(), [this] {
        if (events_)
            events_->timStartup_Timer();
    });
    events.Form_Load();
    window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window_->show();
    window_->raise();
    window_->activateWindow();
    box(0)->takeFocus();
}

ColumnBox* QtToolkit::box(int index) const {
    if (index < 0 || index >= kColumnCount)
        throw RuntimeError(ErrorKind::OutOfRange, QStringLiteral("no such column"));
    return window_->column(index);
}

double QtToolkit::windowLeft() const {
    return pixelsToTwips(window_->outerGeometry().x());
}
double QtToolkit::windowTop() const {
    return pixelsToTwips(window_->outerGeometry().y());
}
double QtToolkit::windowWidth() const {
    return pixelsToTwips(window_->outerGeometry().width());
}
double QtToolkit::windowHeight() const {
    if (window_->isMinimized())
        return pixelsToTwips(window_->minimizedHeight());
    return pixelsToTwips(window_->outerGeometry().height());
}

// A minimized or maximized window cannot be moved or sized: refused before
// any Qt call, which would restore it. A size change runs Form_Resize before
// this returns, also while the window is hidden and Qt sends no event.
void QtToolkit::changeOuter(const QRect& outer) {
    if (window_->isFixedByState())
        throw refused("the window is minimized or maximized");
    if (outer.width() < 0 || outer.height() < 0)
        throw refused("negative window size");
    const QRect before = window_->outerGeometry();
    if (outer == before)
        return;  // the window's own place and size: nothing to ask of the window manager
    const int eventsBefore = window_->resizeEvents();
    window_->setOuterGeometry(outer);
    if (outer.size() != before.size() && window_->resizeEvents() == eventsBefore && events_)
        events_->Form_Resize();
}

// One edge or extent of the outer frame changes; the rest stays as it is.
void QtToolkit::changeOuterPart(void (QRect::*set)(int), double twips) {
    QRect r = window_->outerGeometry();
    (r.*set)(twipsToPixels(twips));
    changeOuter(r);
}

void QtToolkit::setWindowLeft(double twips) {
    changeOuterPart(&QRect::moveLeft, twips);
}
void QtToolkit::setWindowTop(double twips) {
    changeOuterPart(&QRect::moveTop, twips);
}
void QtToolkit::setWindowWidth(double twips) {
    changeOuterPart(&QRect::setWidth, twips);
}
void QtToolkit::setWindowHeight(double twips) {
    changeOuterPart(&QRect::setHeight, twips);
}

uintptr_t QtToolkit::windowHandle() const {
    return static_cast<uintptr_t>(window_->winId());
}

QString QtToolkit::applicationFolder() const {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString QtToolkit::columnText(int index) const {
    return box(index)->text();
}
void QtToolkit::setColumnText(int index, const QString& text) {
    box(index)->setText(text);
}
void QtToolkit::setColumnSelStart(int index, int32_t start) {
    box(index)->setSelStart(start);
}
void QtToolkit::setColumnSelLength(int index, int32_t length) {
    box(index)->setSelLength(length);
}
// The property a click sets to 0: the box's block limit, where 0 is its
// default, "no limit", so the click leaves the box as it was. Qt switches a
// document's undo off whenever a limit is set, 0 included, so only a value
// that differs is passed on.
void QtToolkit::setColumnClickProperty(int index, int16_t value) {
    ColumnBox* b = box(index);
    if (b->maximumBlockCount() != value)
        b->setMaximumBlockCount(value);
}
void QtToolkit::focusColumn(int index) {
    box(index)->takeFocus();
}

// A column keeps its Left and Width in twips, fraction and all, and stands on
// the whole pixels nearest its two edges: neighbours 5 twips apart then never
// overlap, as they could if the Left and the Width were rounded each alone.
void QtToolkit::placeColumn(int index, float left, float width) {
    ColumnBox* b = box(index);
    const int x = twipsToPixels(left);
    const int right = twipsToPixels(double(left) + double(width));
    b->setGeometry(x, b->y(), right - x, b->height());
    columnTwips_[static_cast<size_t>(index)] = {left, width};
}

void QtToolkit::setColumnLeft(int index, float twips) {
    box(index);  // throws for an element the array does not have
    placeColumn(index, twips, columnTwips_[static_cast<size_t>(index)].width);
}
void QtToolkit::setColumnWidth(int index, float twips) {
    box(index);
    if (!(twips >= 0))
        throw refused("negative column width");
    placeColumn(index, columnTwips_[static_cast<size_t>(index)].left, twips);
}

void QtToolkit::setButtonPicture(Button button, PictureRef picture) {
    window_->showPicture(button, holderButtonFace(picture));
    window_->button(button)->setProperty(
        "picture", QVariant::fromValue(int(picture.holder) * 10 + picture.index));
}

void QtToolkit::setTimerInterval(int milliseconds) {
    if (milliseconds <= 0) {
        timer_.stop();  // 0 stops the ticks (a Qt interval of 0 would fire at once)
        return;
    }
    timer_.setInterval(milliseconds);
    if (!timer_.isActive())
        timer_.start();
}

void QtToolkit::setDialogFilter(Dialog dialog, const QString& filter) {
    dialogs_.at(dialog)->setFilter(filter);
}
void QtToolkit::setDialogFilterIndex(Dialog dialog, int index) {
    dialogs_.at(dialog)->setFilterIndex(index);
}
bool QtToolkit::showOpen(Dialog dialog) {
    return dialogs_.at(dialog)->show(FileDialog::Mode::Open);
}
bool QtToolkit::showSave(Dialog dialog) {
    return dialogs_.at(dialog)->show(FileDialog::Mode::Save);
}
QString QtToolkit::dialogFileName(Dialog dialog) const {
    return dialogs_.at(dialog)->fileName();
}

void QtToolkit::setStaysOnTop(bool onTop) {
    StripWindow& w = *window_;
    Qt::WindowFlags flags = w.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (flags == w.windowFlags())
        return;
    // QWidget::setWindowFlags would unmap and re-create the native window;
    // the native window's own flag changes the stacking in place.
    w.overrideWindowFlags(flags);
    if (QWindow* handle = w.windowHandle())
        handle->setFlags(flags);
}

void QtToolkit::setWindowPos(uintptr_t handle, int insertAfter, int x, int y, int cx, int cy,
                             unsigned flags) {
    if (handle != windowHandle())
        return;  // not our window: nothing to do
    if (insertAfter == kHwndTopmost)
        setStaysOnTop(true);
    else if (insertAfter == kHwndNoTopmost)
        setStaysOnTop(false);
    if (!window_->isFixedByState()) {
        try {
            changeOuter(QRect(x, y, cx, cy));
        } catch (const RuntimeError&) {
            // The request's result is not looked at.
        }
    }
    if ((flags & kSwpShowWindow) && !window_->isVisible()) {
        window_->setAttribute(Qt::WA_ShowWithoutActivating, (flags & kSwpNoActivate) != 0);
        window_->show();
    }
}

void QtToolkit::showWarning(const QString& message) {
    QMessageBox::warning(window_.get(), ui::kCaption, message);
}
