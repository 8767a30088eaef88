// SPDX-License-Identifier: MIT
// Keys typed at the end of a 1 MB column while the strip keeps fifty edited
// slots of 1 MB each (mixed Japanese and ASCII with line breaks) on the real
// strip (QtToolkit and StripController, offscreen), against the same keys in
// a bare QPlainTextEdit of the same size and font holding the same 1 MB. Each
// round: the recovery timer's tick, then keys until the keeping is on the
// disk. Two figures, each the median over the rounds of the round's longest
// key: a key typed while the keeping is written, and the key that arrives
// with the tick (the tick's own work on the GUI thread counted in).
//
//   build/bench/bench/bench_typing_while_keeping [rounds]
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_clock.h"
#include "bench_keys.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "controller/strip_controller.h"
#include "qt/column/column_font.h"
#include "qt/qt_toolkit.h"

namespace {

using bench::msOf;

constexpr int kSlots = 50;
constexpr qsizetype kSlotBytes = 1024 * 1024;
// Keys typed after each tick: enough to last beyond the keeping's write.
constexpr int kKeysARound = 200;

using bench::toEnd;
using bench::typeKey;

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;

    QTemporaryDir folder;  // the strip's settings and recovery files; no memo file
    QtToolkit tk{folder.path()};
    StripController form(tk);
    tk.start(form);
    while (tk.startupTimer().isActive()) QCoreApplication::processEvents();
    store::SlotStore& slotStore = form.state().slotStore;
    for (int i = 0; i < kSlots; ++i)
        slotStore.setText(i, bench::mixedText(kSlotBytes, quint32(i + 1)));
    slotStore.showColumns(tk);
    ColumnBox* column = tk.window().column(0);
    column->setFocus();
    toEnd(column);
    form.timRecovery_Timer();  // every slot's line made once
    form.waitForKeeping();

    QWidget floorWindow;
    floorWindow.resize(907, 22);
    auto* floor = new QPlainTextEdit(&floorWindow);
    floor->setGeometry(104, 0, 81, 294);
    floor->setFont(columnFont());
    floor->setPlainText(
        QString(slotStore.text(0)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    floorWindow.show();
    toEnd(floor);

    std::vector<double> whileKeptUs, atTickUs, floorUs;
    for (int r = 0; r < rounds; ++r) {
        const QString key = QString(QChar(u'a' + r % 26));
        atTickUs.push_back(1000 * msOf([&] {
                               form.timRecovery_Timer();
                               typeKey(column, key);
                           }));
        double longest = 0, floorLongest = 0;
        for (int k = 0; k < kKeysARound; ++k) {
            longest = std::max(longest, 1000 * msOf([&] { typeKey(column, key); }));
            floorLongest = std::max(floorLongest, 1000 * msOf([&] { typeKey(floor, key); }));
        }
        form.waitForKeeping();
        whileKeptUs.push_back(longest);
        floorUs.push_back(floorLongest);
    }
    const auto kept = QFile(folder.filePath(QStringLiteral("Kestomi.ini.recovery"))).size();
    if (kept < kSlots * kSlotBytes) {
        std::fprintf(stderr, "bench_typing_while_keeping: the work was not kept (%lld bytes)\n",
                     static_cast<long long>(kept));
        return 1;
    }
    std::printf(
        "typing while 50 edited slots of 1 MB are kept (%lld bytes a keeping): the "
        "longest of %d keys a round, median of %d rounds\n",
        static_cast<long long>(kept), kKeysARound, rounds);
    bench::printRow("typing: the longest key while 50 x 1 MB are kept", "us",
                    bench::median(whileKeptUs), bench::median(floorUs), 1.1);
    bench::printRow("typing: the key that comes with the keeping's tick", "us",
                    bench::median(atTickUs), bench::median(floorUs), 1.1);
    return 0;
}
