// SPDX-License-Identifier: MIT
// A long paragraph in a painted, focused column: the CPU the process spends
// in the 5 s after the column's first paint, while nothing happens but the
// caret's blinking. The real strip (QtToolkit and StripController) against
// the floor, a bare Qt strip: a window of the strip's size with four 16 px
// icon buttons and ten plain QPlainTextEdit in IPAGothic 9 pt at the
// columns' places, the same text in its first box (wrapped anywhere when it
// has no break point). The text is a paragraph of 1 or 10 MB, once without
// a break point (hexadecimal digits, as in a hash) and once in words. Each
// run builds its window anew, sets the text, gives the column (or a button)
// the focus and waits for the column's first paint; the runs alternate, the
// figures are medians.
//
// Two rows for each text: norbea beside the bare strip in the same state
// (its box focused; bare Qt, focused, works the whole paragraph out again at
// each blink of the caret), and norbea beside the bare strip at rest (its
// box holding the text, unfocused), which is what idle costs: the goal is
// at most 1 % of a core above it.
//
//   scripts/with-xvfb.sh build/bench/bench/bench_idle_long_line
//       [--unfocused] [runs] [seconds] [MB...]
//
// Defaults: 5 runs of 5 s, at 1 and 10 MB; with --unfocused a button of
// each window holds the focus instead of the column (one row each). Needs a
// display with a window manager, so that the window is active and the caret
// blinks.
#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "bench_text.h"
#include "controller/strip_controller.h"
#include "qt/qt_toolkit.h"

namespace {

using bench::kMb;

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop until `done` holds, at most `ms` milliseconds.
bool runUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Notes the first paint of a widget.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// A window on screen and the box that holds the text.
struct Subject {
    virtual ~Subject() = default;
    virtual QWidget& window() = 0;
    virtual QPlainTextEdit& box() = 0;
    virtual QWidget& button() = 0;
};

struct Norbea final : Subject {
    QtToolkit tk;
    StripController form{tk};
    explicit Norbea(const QString& text) {
        tk.start(form);  // column 0 takes the focus
        runUntil([&] { return !tk.startupTimer().isActive(); }, 10000);
        tk.setColumnText(0, text);
    }
    QWidget& window() override { return tk.window(); }
    QPlainTextEdit& box() override { return *tk.window().column(0); }
    QWidget& button() override { return *tk.window().button(window::Button::Note); }
};

// The bare strip: the window's client size, four buttons with 16 px icons
// and ten boxes at the columns' places in IPAGothic 9 pt.
struct Floor final : Subject {
    QWidget w;
    std::vector<QPlainTextEdit*> boxes;
    QPushButton* firstButton = nullptr;
    Floor(const QString& text, bool spaces) {
        w.setWindowTitle(QStringLiteral("floor"));
        w.resize(907, 22);
        QPixmap face(16, 16);
        face.fill(Qt::darkYellow);
        const int buttonLeft[] = {0, 24, 48, 72};
        const int buttonWidth[] = {25, 25, 25, 31};
        for (int i = 0; i < 4; ++i) {
            auto* b = new QPushButton(&w);
            b->setGeometry(buttonLeft[i], 0, buttonWidth[i], 22);
            b->setIcon(QIcon(face));
            b->setIconSize(QSize(16, 16));
            if (!firstButton)
                firstButton = b;
        }
        QFont font(QStringLiteral("IPAGothic"));
        font.setPointSize(9);
        for (int i = 0; i < 10; ++i) {
            auto* box = new QPlainTextEdit(&w);
            box->setGeometry(104 + 80 * i, 0, 81, 294);
            box->setFont(font);
            boxes.push_back(box);
        }
        // Without a break point, at word boundaries Qt would take the square of
        // the length to lay the paragraph out (minutes); wrapped anywhere, as
        // any program showing such text would wrap it, it takes its length.
        if (!spaces)
            boxes[0]->setWordWrapMode(QTextOption::WrapAnywhere);
        boxes[0]->setPlainText(text);
        w.show();
        w.activateWindow();
        boxes[0]->setFocus();
    }
    QWidget& window() override { return w; }
    QPlainTextEdit& box() override { return *boxes[0]; }
    QWidget& button() override { return *firstButton; }
};

// The CPU in milliseconds per second of the `seconds` after the box's first paint.
double idleCpu(const std::function<std::unique_ptr<Subject>()>& make, bool focused, int seconds) {
    std::unique_ptr<Subject> s = make();
    if (!focused)
        s->button().setFocus();
    PaintWatch watch(s->box().viewport());
    QWidget& focus = focused ? static_cast<QWidget&>(s->box()) : s->button();
    if (!runUntil([&] { return watch.painted && focus.hasFocus(); }, 120000)) {
        std::fprintf(stderr, "bench_idle_long_line: the column was not painted, or not focused\n");
        std::exit(1);
    }
    const double start = processCpuMs();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double cpu = processCpuMs() - start;
    s.reset();
    QCoreApplication::processEvents();
    return cpu / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    // A settings folder of its own: the strip starts as a first start and
    // leaves nothing behind.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool focused = !args.removeAll(QStringLiteral("--unfocused"));
    const int runs = args.size() > 0 ? std::max(1, args[0].toInt()) : 5;
    const int seconds = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;
    std::vector<double> sizes;
    for (int i = 2; i < args.size(); ++i) sizes.push_back(args[i].toDouble());
    if (sizes.empty())
        sizes = {1, 10};

    struct Case {
        double mb;
        bool spaces;
        QString text;
        std::vector<double> norbea, floor, floorAtRest;
    };
    std::vector<Case> cases;
    for (double mb : sizes)
        for (bool spaces : {false, true}) {
            const qsizetype length = qsizetype(mb * kMb);
            cases.push_back(
                {mb, spaces, spaces ? bench::words(length) : bench::hexLine(length), {}, {}, {}});
        }
    for (int r = 0; r < runs; ++r)
        for (Case& c : cases) {
            c.norbea.push_back(
                idleCpu([&] { return std::make_unique<Norbea>(c.text); }, focused, seconds));
            c.floor.push_back(idleCpu([&] { return std::make_unique<Floor>(c.text, c.spaces); },
                                      focused, seconds));
            if (focused)
                c.floorAtRest.push_back(idleCpu(
                    [&] { return std::make_unique<Floor>(c.text, c.spaces); }, false, seconds));
        }

    std::printf("idle long line: CPU in the %d s after the first paint, median of %d runs\n",
                seconds, runs);
    for (const Case& c : cases) {
        const QByteArray figure =
            QStringLiteral("idle long line: %1 column, %2 MB %3")
                .arg(focused ? QStringLiteral("focused") : QStringLiteral("unfocused"))
                .arg(c.mb)
                .arg(c.spaces ? QStringLiteral("in words")
                              : QStringLiteral("without a break point"))
                .toUtf8();
        bench::printAllowanceRow(figure.constData(), "ms/s", bench::median(c.norbea),
                                 bench::median(c.floor), 2.0);
        if (focused)
            bench::printAllowanceRow((figure + ", beside a box at rest").constData(), "ms/s",
                                     bench::median(c.norbea), bench::median(c.floorAtRest), 10.0);
    }
    return 0;
}
