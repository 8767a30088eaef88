// SPDX-License-Identifier: MIT
#include "qt/qt_toolkit.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QWindow>

#include "core/event_handlers.h"
#include "core/failure_policy.h"
#include "core/runtime_error.h"
#include "core/twips.h"
#include "platform/window_place_platform.h"
#include "qt/pictures.h"
#include "window/strip_layout.h"

namespace {

constexpr int kStartupTimerMs = 10;
// How long the typing pauses before the work not yet saved is written.
constexpr int kRecoveryDelayMs = 2000;

RuntimeError refused(const char* what) {
    return RuntimeError(QString::fromLatin1(what));
}

}  // namespace

QtToolkit::QtToolkit(QString applicationFolder)
    : applicationFolder_(std::move(applicationFolder)),
      window_(std::make_unique<MainWindow>()),
      openDialog_(window_.get(), FileDialog::Mode::Open),
      saveDialog_(window_.get(), FileDialog::Mode::Save) {
    for (int i = 0; i < kColumnCount; ++i) {
        const window::TwipsRect r = window::columnRectAtCreation(i);
        columnTwips_[static_cast<size_t>(i)] = {float(r.left), float(r.width)};
    }
    // The start-up timer runs from the window's creation; its first tick can
    // only come from the event loop, so after Form_Load has returned.
    timer_.setInterval(kStartupTimerMs);
    timer_.start();
    recoveryTimer_.setSingleShot(true);
    recoveryTimer_.setInterval(kRecoveryDelayMs);
}

QtToolkit::~QtToolkit() {
    // The handlers' owner may be gone already, and the timers go before the
    // window: whatever the window's end raises (a column giving up its
    // document emits textChanged) reaches no handler.
    events_ = nullptr;
    window_->setEvents(nullptr);
}

void QtToolkit::start(EventHandlers& events) {
    events_ = &events;
    window_->setEvents(&events);
    QObject::connect(&timer_, &QTimer::timeout, window_.get(), [this] {
        if (events_)
            events_->timStartup_Timer();
    });
    QObject::connect(&recoveryTimer_, &QTimer::timeout, window_.get(), [this] {
        if (events_)
            events_->timRecovery_Timer();
    });
    // The column's own signal, whichever document it shows.
    for (int i = 0; i < kColumnCount; ++i)
        QObject::connect(box(i), &QPlainTextEdit::textChanged, window_.get(), [this, i] {
            if (events_ && !settingColumnText_)
                events_->rtbText_Change(i);
        });
    events.Form_Load();
    if (!window_->isVisible())
        fitOnScreen();
    window_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    window_->show();
    window_->raise();
    window_->activateWindow();
    box(0)->takeFocus();
}

ColumnBox* QtToolkit::box(int index) const {
    if (index < 0 || index >= kColumnCount)
        throw RuntimeError(QStringLiteral("no such column"));
    return window_->column(index);
}

// A length set in twips reads back as set while the window keeps the pixel
// it gave: 7 twips stand on pixel 0 and are read (and saved) as 7 again.
double QtToolkit::inTwips(Edge edge, int pixels) const {
    const std::optional<double>& set = setTwips_[static_cast<size_t>(edge)];
    if (set && twipsToPixels(*set) == pixels)
        return *set;
    return pixelsToTwips(pixels);
}

double QtToolkit::windowLeft() const {
    return inTwips(Edge::Left, window_->outerGeometry().x());
}
double QtToolkit::windowTop() const {
    return inTwips(Edge::Top, window_->outerGeometry().y());
}
double QtToolkit::windowWidth() const {
    return inTwips(Edge::Width, window_->outerGeometry().width());
}
double QtToolkit::windowHeight() const {
    if (window_->isMinimized())
        return pixelsToTwips(window_->minimizedHeight());
    return inTwips(Edge::Height, window_->outerGeometry().height());
}

// A minimized or maximized window cannot be moved or sized: refused before
// any Qt call, which would restore it. A size change runs Form_Resize before
// this returns, also while the window is hidden and Qt sends no event.
void QtToolkit::changeOuter(const QRect& outer, bool placeAsked) {
    if (window_->isFixedByState())
        throw refused("the window is minimized or maximized");
    if (outer.width() < 0 || outer.height() < 0)
        throw refused("negative window size");
    const QRect before = window_->outerGeometry();
    if (outer == before && !placeAsked)
        return;  // the window's own place and size: nothing to ask of the window manager
    const int eventsBefore = window_->resizeEvents();
    window_->setOuterGeometry(outer, placeAsked);
    if (outer.size() != before.size() && window_->resizeEvents() == eventsBefore && events_)
        events_->Form_Resize();
}

// One edge or extent of the outer frame changes; the rest stays as it is.
void QtToolkit::changeOuterPart(Edge edge, void (QRect::*set)(int), double twips) {
    QRect r = window_->outerGeometry();
    (r.*set)(twipsToPixels(twips));
    // A place set is the program's own, also where the window stands already.
    // The length is kept before the change, whose resize pass reads it.
    std::optional<double>& kept = setTwips_[static_cast<size_t>(edge)];
    const std::optional<double> before = kept;
    kept = twips;
    try {
        changeOuter(r, edge == Edge::Left || edge == Edge::Top);
    } catch (...) {
        kept = before;
        throw;
    }
}

void QtToolkit::setWindowLeft(double twips) {
    changeOuterPart(Edge::Left, &QRect::moveLeft, twips);
}
void QtToolkit::setWindowTop(double twips) {
    changeOuterPart(Edge::Top, &QRect::moveTop, twips);
}
void QtToolkit::setWindowWidth(double twips) {
    changeOuterPart(Edge::Width, &QRect::setWidth, twips);
}
void QtToolkit::setWindowHeight(double twips) {
    changeOuterPart(Edge::Height, &QRect::setHeight, twips);
}

// The layout's size is wider than a screen at a large scale (2x on 1600
// pixels): where no width was stored, the window is cut to the screen's
// available width, so its frame's buttons can be reached.
void QtToolkit::fitOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window_->fitUnaskedWidthInto(screen->availableGeometry());
}

QList<QRect> QtToolkit::screenAreas() const {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())  // the primary screen first
        areas << screen->availableGeometry();
    return areas;
}

double QtToolkit::frameHeight() const {
    return pixelsToTwips(window_->frameHeight());
}

bool QtToolkit::placeIsKnown() const {
    return platformTellsWindowPlace(QGuiApplication::platformName()) && window_->placeIsKnown();
}

QString QtToolkit::applicationFolder() const {
    if (!applicationFolder_.isEmpty())
        return applicationFolder_;
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QString QtToolkit::columnText(int index) const {
    return box(index)->text();
}
SnapshotPtr QtToolkit::columnSnapshot(int index) const {
    return box(index)->textSnapshot();
}
void QtToolkit::setColumnText(int index, const QString& text) {
    const QScopedValueRollback<bool> byTheLogic(settingColumnText_, true);
    box(index)->setText(text);
}
void QtToolkit::showSlotText(int index, int slot, const QString& text) {
    const QScopedValueRollback<bool> byTheLogic(settingColumnText_, true);
    box(index)->showSlotText(slot, text);
}
void QtToolkit::editColumnText(int index, const QString& text) {
    const QScopedValueRollback<bool> byTheLogic(settingColumnText_, true);
    box(index)->editText(text);
}
void QtToolkit::beginNewHistories() {
    const QScopedValueRollback<bool> byTheLogic(settingColumnText_, true);
    for (int i = 0; i < kColumnCount; ++i) box(i)->beginNewHistories();
}
void QtToolkit::selectColumnText(int index) {
    box(index)->selectWholeText();
}
void QtToolkit::clearColumnSelection(int index) {
    box(index)->clearSelectionToStart();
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

void QtToolkit::showNotePicture(int note) {
    window_->showNote(note);
}
void QtToolkit::showMemoGroupPicture(int group) {
    window_->showPicture(window::Button::MemoGroup, memoGroupButtonFace(group));
}
void QtToolkit::showOnTopPicture(bool onTop) {
    window_->showOnTop(onTop);
}

void QtToolkit::stopStartupTimer() {
    timer_.stop();
}
void QtToolkit::startRecoveryTimer() {
    if (!recoveryTimer_.isActive())
        recoveryTimer_.start();
}

std::optional<QString> QtToolkit::askForOpenFile(const QList<FileFilter>& filters, int preselected,
                                                 const QString& startFolder) {
    return openDialog_.ask(filters, preselected, startFolder);
}
std::optional<QString> QtToolkit::askForSaveFile(const QList<FileFilter>& filters, int preselected,
                                                 const QString& startFolder) {
    return saveDialog_.ask(filters, preselected, startFolder);
}

void QtToolkit::setStackingFlag(bool onTop) {
    MainWindow& w = *window_;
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

// A minimized or maximized window keeps its place and size; a hidden one is
// shown without being activated (at start-up, before its regular showing).
void QtToolkit::setStaysOnTop(bool onTop, const QRect& outer) {
    setStackingFlag(onTop);
    if (!window_->isFixedByState())
        runGuarded([&] { changeOuter(outer); });  // its result is not looked at
    if (!window_->isVisible()) {
        fitOnScreen();
        window_->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window_->show();
    }
}

void QtToolkit::showWarning(const QString& message) {
    QMessageBox::warning(window_.get(), window::kCaption, message);
}
// Cancel is the default: Enter or Esc keeps the file as it is.
bool QtToolkit::askToSaveAnyway(const QString& question) {
    return QMessageBox::question(window_.get(), window::kCaption, question,
                                 QMessageBox::Save | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Save;
}

void QtToolkit::selectColumnPart(int index, qsizetype start, qsizetype length) {
    box(index)->selectPart(start, length);
}
void QtToolkit::showFoundCount(int snippets) {
    window_->showFoundCount(snippets);
}
