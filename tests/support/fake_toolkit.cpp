#include "support/fake_toolkit.h"

#include <new>

#include "core/runtime_error.h"

namespace {
constexpr double kMinimizedHeight = 300;  // a minimized window reports its caption alone

RuntimeError refused(const QString& op) {
    return RuntimeError(ErrorKind::ValueRefused, op + QStringLiteral(" refused"));
}
}  // namespace

FakeToolkit::FakeToolkit() {
    // As laid out: columns at 1560 + 1200 * i, 1215 wide.
    for (int i = 0; i < kColumnCount; ++i) {
        columns[i].left = 1560.0f + 1200.0f * i;
        columns[i].width = 1215;
    }
    pictures[Button::cmdFront] = {Holder::picMae};
    pictures[Button::cmdNoteNo] = {Holder::picNumber, 0};
    pictures[Button::cmdMemoNo] = {Holder::picAlpha, 0};
}

void FakeToolkit::start(FormEvents& e) {
    events = &e;
    calls << QStringLiteral("Form_Load");
    events->Form_Load();
    calls << QStringLiteral("shown");
    focusColumn(0);
}

void FakeToolkit::tick() {
    if (timerInterval > 0) {
        calls << QStringLiteral("timStartup_Timer");
        events->timStartup_Timer();
    }
}

void FakeToolkit::close() {
    int16_t cancel = 0;
    calls << QStringLiteral("Form_Unload");
    events->Form_Unload(cancel);
}

void FakeToolkit::check(const QString& op) {
    calls << op;
    if (refuse.contains(op))
        throw refused(op);
    if (outOfMemory.contains(op))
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
    return minimized ? kMinimizedHeight : height;
}

void FakeToolkit::setWindowLeft(double twips) {
    check(QStringLiteral("setWindowLeft"));
    if (minimized)
        throw refused(QStringLiteral("setWindowLeft"));
    left = twips;
}
void FakeToolkit::setWindowTop(double twips) {
    check(QStringLiteral("setWindowTop"));
    if (minimized)
        throw refused(QStringLiteral("setWindowTop"));
    top = twips;
}
void FakeToolkit::setWindowWidth(double twips) {
    check(QStringLiteral("setWindowWidth"));
    if (minimized || twips < 0)
        throw refused(QStringLiteral("setWindowWidth"));
    const bool changed = twips != width;
    width = twips;
    if (changed)
        sizeChanged();
}
void FakeToolkit::setWindowHeight(double twips) {
    check(QStringLiteral("setWindowHeight"));
    if (minimized || twips < 0)
        throw refused(QStringLiteral("setWindowHeight"));
    const bool changed = twips != height;
    height = twips;
    if (changed)
        sizeChanged();
}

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
    check(QStringLiteral("setColumnText %1").arg(index));
    columns.at(index).text = text;
}
void FakeToolkit::setColumnSelStart(int index, int32_t start) {
    check(QStringLiteral("setColumnSelStart %1").arg(index));
    columns.at(index).selStart = start;
}
void FakeToolkit::setColumnSelLength(int index, int32_t length) {
    check(QStringLiteral("setColumnSelLength %1").arg(index));
    columns.at(index).selLength = length;
}
void FakeToolkit::setColumnClickProperty(int index, int16_t value) {
    check(QStringLiteral("setColumnClickProperty %1").arg(index));
    columns.at(index).clickProperty = value;
}
void FakeToolkit::focusColumn(int index) {
    check(QStringLiteral("focusColumn %1").arg(index));
    if (focused == index)
        return;
    const int old = focused;
    focused = index;
    if (events && old >= 0)
        events->rtbText_LostFocus(static_cast<int16_t>(old));
    if (events && index >= 0)
        events->rtbText_GotFocus(static_cast<int16_t>(index));
}
void FakeToolkit::setColumnLeft(int index, float twips) {
    check(QStringLiteral("setColumnLeft %1").arg(index));
    columns.at(index).left = twips;
}
void FakeToolkit::setColumnWidth(int index, float twips) {
    check(QStringLiteral("setColumnWidth %1").arg(index));
    if (twips < 0)
        throw refused(QStringLiteral("setColumnWidth"));
    columns.at(index).width = twips;
}

void FakeToolkit::setButtonPicture(Button button, PictureRef picture) {
    check(QStringLiteral("setButtonPicture"));
    pictures[button] = picture;
}

void FakeToolkit::setTimerInterval(int milliseconds) {
    check(QStringLiteral("setTimerInterval %1").arg(milliseconds));
    timerInterval = milliseconds;
}

void FakeToolkit::setDialogFilter(Dialog dialog, const QString& filter) {
    check(QStringLiteral("setDialogFilter"));
    dialogs[dialog].filter = filter;
}
void FakeToolkit::setDialogFilterIndex(Dialog dialog, int index) {
    check(QStringLiteral("setDialogFilterIndex"));
    dialogs[dialog].filterIndex = index;
}

bool FakeToolkit::showDialog(Dialog dialog) {
    DialogState& d = dialogs[dialog];
    ++d.shown;
    auto& answers = dialogAnswers[dialog];
    if (answers.empty())
        return false;  // nobody answers: as if cancelled, the name stays as it was
    const DialogAnswer answer = answers.front();
    answers.pop_front();
    if (answer.accepted)
        d.fileName = answer.fileName;
    return answer.accepted;
}
bool FakeToolkit::showOpen(Dialog dialog) {
    check(QStringLiteral("showOpen"));
    return showDialog(dialog);
}
bool FakeToolkit::showSave(Dialog dialog) {
    check(QStringLiteral("showSave"));
    return showDialog(dialog);
}
QString FakeToolkit::dialogFileName(Dialog dialog) const {
    auto it = dialogs.find(dialog);
    return it == dialogs.end() ? QString() : it->second.fileName;
}

void FakeToolkit::setWindowPos(uintptr_t handle, int insertAfter, int x, int y, int cx, int cy,
                               unsigned flags) {
    check(QStringLiteral("setWindowPos"));
    windowPosCalls.push_back({handle, insertAfter, x, y, cx, cy, flags});
}

void FakeToolkit::showWarning(const QString& message) {
    calls << QStringLiteral("showWarning");
    warnings << message;
}
