// SPDX-License-Identifier: MIT
#include "support/fake_toolkit.h"

#include <new>

#include "core/runtime_error.h"

namespace {
constexpr double kMinimizedHeight = 300;  // a minimized window reports its caption alone

// The operations' names, in the order of their enums.
constexpr const char* kWindowOpNames[] = {
    "setWindowLeft",     "setWindowTop",       "setWindowWidth",       "setWindowHeight",
    "beginNewHistories", "showNotePicture",    "showMemoGroupPicture", "showOnTopPicture",
    "stopStartupTimer",  "startRecoveryTimer", "askForOpenFile",       "askForSaveFile",
    "setStaysOnTop",     "showFoundCount"};
// Catches a name or an enumerator added on one side only, as long as ShowFoundCount stays last.
// Two names in the wrong order still compile and would mislabel the calls.
static_assert(std::size(kWindowOpNames) == int(FakeToolkit::WindowOp::ShowFoundCount) + 1);
constexpr const char* kColumnOpNames[] = {
    "setColumnText",    "showSlotText",         "editColumnText",
    "selectColumnText", "clearColumnSelection", "selectColumnPart",
    "focusColumn",      "setColumnLeft",        "setColumnWidth"};
static_assert(std::size(kColumnOpNames) == int(FakeToolkit::ColumnOp::SetColumnWidth) + 1);

RuntimeError refused(const QString& op) {
    return RuntimeError(op + QStringLiteral(" refused"));
}
}  // namespace

FakeToolkit::FakeToolkit() {
    // As laid out: columns at 1560 + 1200 * i, 1215 wide.
    for (int i = 0; i < kColumnCount; ++i) {
        // Column 2, for example, starts at 1560 + 2400 = 3960. Each column overlaps the next by 15
        // twips, being 1215 wide at a step of 1200.
        columns[i].left = 1560.0f + 1200.0f * i;
        columns[i].width = 1215;
    }
}

void FakeToolkit::start(EventHandlers& e) {
    // Set before Form_Load, so that a size change made while loading already runs Form_Resize.
    events = &e;
    calls << QStringLiteral("Form_Load");
    events->Form_Load();
    // Read before visible is set below; afterwards it could no longer be told whether a stacking
    // request had shown the window during Form_Load.
    shownByStackingRequest = visible;
    visible = true;
    calls << QStringLiteral("shown");
    focusColumn(0);
}

// The timer repeats: each tick runs the handler again until stopStartupTimer is called. The timer
// counts as running from construction, so start must come first to set events.
void FakeToolkit::tick() {
    if (timerRunning) {
        calls << QStringLiteral("timStartup_Timer");
        events->timStartup_Timer();
    }
}

void FakeToolkit::recoveryTick() {
    if (recoveryTimerRunning) {
        // This timer fires once. It is cleared before the handler runs, so a handler that calls
        // startRecoveryTimer arms it again and that request is not lost.
        recoveryTimerRunning = false;
        calls << QStringLiteral("timRecovery_Timer");
        events->timRecovery_Timer();
    }
}

void FakeToolkit::close() {
    calls << QStringLiteral("Form_Unload");
    events->Form_Unload();
}

QString FakeToolkit::Call::name() const {
    if (column_ == kWindow)
        return QLatin1String(kWindowOpNames[op_]);
    return QStringLiteral("%1 %2").arg(QLatin1String(kColumnOpNames[op_])).arg(column_);
}

// The mutating operations call this before they touch any state, so one that fails here leaves the
// fake as it was. The call is recorded first, which means calls also lists the failed attempts.
// Entries stay in both sets, so an operation keeps failing until the test removes it; when it is
// in both, the refusal wins.
void FakeToolkit::check(const Call& call) {
    const QString op = call.name();
    calls << op;
    if (refuse.contains(call))
        throw refused(op);
    if (outOfMemory.contains(call))
        throw std::bad_alloc();
}

double FakeToolkit::windowLeft() const {
    return left;
}
double FakeToolkit::windowTop() const {
    return top;
}
double FakeToolkit::windowWidth() const {
    return width;
}
double FakeToolkit::windowHeight() const {
    // The real height is kept while minimized and is reported again afterwards.
    return minimized ? kMinimizedHeight : height;
}

void FakeToolkit::setWindowLeft(double twips) {
    check(WindowOp::SetWindowLeft);
    if (minimized)
        throw refused(QStringLiteral("setWindowLeft"));
    // With an unknown place the call succeeds and is recorded, but the position stays as it was.
    if (placeKnown)
        left = twips;
}
void FakeToolkit::setWindowTop(double twips) {
    check(WindowOp::SetWindowTop);
    if (minimized)
        throw refused(QStringLiteral("setWindowTop"));
    if (placeKnown)
        top = twips;
}
void FakeToolkit::setWindowWidth(double twips) {
    check(WindowOp::SetWindowWidth);
    if (minimized || twips < 0)
        throw refused(QStringLiteral("setWindowWidth"));
    // Compared before the new value is stored: setting the width it already has runs no
    // Form_Resize. The store comes before the event, so the handler reads the new width.
    const bool changed = twips != width;
    width = twips;
    if (changed)
        sizeChanged();
}
void FakeToolkit::setWindowHeight(double twips) {
    check(WindowOp::SetWindowHeight);
    if (minimized || twips < 0)
        throw refused(QStringLiteral("setWindowHeight"));
    const bool changed = twips != height;
    height = twips;
    if (changed)
        sizeChanged();
}

// Form_Resize may itself set a size and come back here before it returns. If it changes the height
// once, one outer change gives resizeRuns 2 and maxResizeDepth 2.
void FakeToolkit::sizeChanged() {
    if (!events)
        return;
    ++resizeRuns;
    ++resizeDepth;
    maxResizeDepth = std::max(maxResizeDepth, resizeDepth);
    events->Form_Resize();
    --resizeDepth;
}

QString FakeToolkit::columnText(int index) const {
    return columns.at(index).text;
}
void FakeToolkit::setColumnText(int index, const QString& text) {
    check({ColumnOp::SetColumnText, index});
    columns.at(index).text = text;
    // Text set this way cannot be undone, so the undo of the slot on show goes. Other slots keep
    // theirs.
    columns.at(index).undoneOf.remove(columns.at(index).slot);
}
void FakeToolkit::showSlotText(int index, int slot, const QString& text) {
    check({ColumnOp::ShowSlotText, index});
    Column& column = columns.at(index);
    // Saves the text of the slot being left before the comparison below, which matters when the
    // same slot is shown again: it is then compared with its current text.
    if (column.slot >= 0)
        column.lastTextOf[column.slot] = column.text;
    // Say slot 1 was edited from "a" to "b" and then left. Shown again with "b", it can still be
    // undone to "a"; shown with "c", its undo is dropped.
    if (!column.lastTextOf.contains(slot) || column.lastTextOf[slot] != text)
        column.undoneOf.remove(slot);
    column.text = text;
    column.slot = slot;
}
void FakeToolkit::editColumnText(int index, const QString& text) {
    check({ColumnOp::EditColumnText, index});
    Column& column = columns.at(index);
    // One step only: after edits from "a" to "b" to "c", undo gives "b".
    column.undoneOf[column.slot] = column.text;
    column.text = text;
}
void FakeToolkit::beginNewHistories() {
    check(WindowOp::BeginNewHistories);
    ++newHistories;
    // The texts and slots on show stay; only what is remembered about them is forgotten, in every
    // column.
    for (Column& column : columns) {
        column.lastTextOf.clear();
        column.undoneOf.clear();
    }
}
void FakeToolkit::selectColumnText(int index) {
    check({ColumnOp::SelectColumnText, index});
    columns.at(index).selected = true;
    // Whole and part selections exclude each other. partLength keeps its old value and means
    // nothing while partStart is -1.
    columns.at(index).partStart = -1;
}
void FakeToolkit::clearColumnSelection(int index) {
    check({ColumnOp::ClearColumnSelection, index});
    columns.at(index).selected = false;
    columns.at(index).partStart = -1;
}
void FakeToolkit::selectColumnPart(int index, qsizetype start, qsizetype length) {
    check({ColumnOp::SelectColumnPart, index});
    columns.at(index).selected = false;
    columns.at(index).partStart = start;
    columns.at(index).partLength = length;
}
void FakeToolkit::focusColumn(int index) {
    check({ColumnOp::FocusColumn, index});
    // Focusing the focused column is recorded but sends no events.
    if (focused == index)
        return;
    const int old = focused;
    // Changed before the events go out, so the handlers see the new focus. The old column hears of
    // its loss first; a negative index takes the focus away and sends only that loss.
    focused = index;
    if (events && old >= 0)
        events->rtbText_LostFocus(old);
    if (events && index >= 0)
        events->rtbText_GotFocus(index);
}
void FakeToolkit::setColumnLeft(int index, float twips) {
    check({ColumnOp::SetColumnLeft, index});
    columns.at(index).left = twips;
}
void FakeToolkit::setColumnWidth(int index, float twips) {
    check({ColumnOp::SetColumnWidth, index});
    if (twips < 0)
        throw refused(QStringLiteral("setColumnWidth"));
    columns.at(index).width = twips;
}

// A picture of an index the button has none for is refused, as the real
// toolkit refuses it.
void FakeToolkit::showNotePicture(int note) {
    check(WindowOp::ShowNotePicture);
    // Checked before the store, so the picture shown before stays after a refusal.
    if (note < 0 || note > 4)
        throw RuntimeError(QStringLiteral("no such note picture"));
    notePicture = note;
}
void FakeToolkit::showMemoGroupPicture(int group) {
    check(WindowOp::ShowMemoGroupPicture);
    if (group < 0 || group > 4)
        throw RuntimeError(QStringLiteral("no such memo-group picture"));
    memoGroupPicture = group;
}
void FakeToolkit::showOnTopPicture(bool onTop) {
    check(WindowOp::ShowOnTopPicture);
    onTopPicture = onTop;
}

void FakeToolkit::stopStartupTimer() {
    check(WindowOp::StopStartupTimer);
    timerRunning = false;
}

void FakeToolkit::startRecoveryTimer() {
    check(WindowOp::StartRecoveryTimer);
    recoveryTimerRunning = true;
}

std::optional<QString> FakeToolkit::ask(FileRequest request) {
    // The queue is picked here because the request is moved away on the next line. The request is
    // kept even when no answer is waiting.
    auto& answers = request.save ? saveAnswers : openAnswers;
    fileRequests.push_back(std::move(request));
    if (answers.empty())
        return std::nullopt;  // nobody answers: as if cancelled
    // Copied out before pop_front destroys it. A queued nullopt is a cancel too, which lets a test
    // cancel one dialog and answer the next.
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
}
std::optional<QString> FakeToolkit::askForOpenFile(const QList<FileFilter>& filters,
                                                   int preselected, const QString& startFolder) {
    check(WindowOp::AskForOpenFile);
    return ask({false, filters, preselected, startFolder});
}
std::optional<QString> FakeToolkit::askForSaveFile(const QList<FileFilter>& filters,
                                                   int preselected, const QString& startFolder) {
    check(WindowOp::AskForSaveFile);
    return ask({true, filters, preselected, startFolder});
}

void FakeToolkit::setStaysOnTop(bool onTop, const QRect& outer) {
    check(WindowOp::SetStaysOnTop);
    // Every request is kept, repeated ones included; onTop() goes by the last.
    stackingRequests.push_back({onTop, outer});
    visible = true;  // shown, not activated
}

// Recorded directly and not through check, so a test cannot make a warning fail. The same holds
// for askToSaveAnyway.
void FakeToolkit::showWarning(const QString& message) {
    calls << QStringLiteral("showWarning");
    warnings << message;
}
bool FakeToolkit::askToSaveAnyway(const QString& question) {
    calls << QStringLiteral("askToSaveAnyway");
    questions << question;
    if (saveAnyway.empty())
        return false;
    const bool answer = saveAnyway.front();
    saveAnyway.pop_front();
    return answer;
}
void FakeToolkit::showFoundCount(int snippets) {
    check(WindowOp::ShowFoundCount);
    // Reached only when check lets the call through, so a refused count is in calls but not here.
    foundCounts << snippets;
}
