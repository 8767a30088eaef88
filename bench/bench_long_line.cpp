// SPDX-License-Identifier: MIT
// A long line without a break point (a hash, a key, an encoded blob) put into
// a column of the real strip (QtToolkit, offscreen), against a bare
// QPlainTextEdit of the same size and font given the same number of
// characters as words with spaces, which Qt lays out in linear time. At two
// lengths, to show how the time scales. Both times include the events the
// change posts, processed at once; between runs both boxes are emptied.
//
//   build/bench/bench/bench_long_line [MB, small] [MB, large] [runs]
//
// Defaults: 1 and 10 MB (a character is a byte in code page 932 here), 5 runs.
#include <QApplication>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "controller/strip_controller.h"
#include "qt/column/column_font.h"
#include "qt/qt_toolkit.h"

namespace {

using bench::kMb;
using bench::msOf;

struct Figures {
    double norbeaMs, floorMs;
};

Figures measure(QtToolkit& tk, QPlainTextEdit& floorBox, double mb, int runs) {
    const qsizetype length = qsizetype(mb * kMb);
    const QString line = bench::hexLine(length);
    const QString floorText = bench::words(length);
    std::vector<double> norbeaMs, floorMs;
    for (int i = 0; i < runs; ++i) {
        norbeaMs.push_back(msOf([&] { tk.setColumnText(0, line); }));
        floorMs.push_back(msOf([&] { floorBox.setPlainText(floorText); }));
        if (tk.columnText(0) != line) {
            std::fprintf(stderr, "bench_long_line: the column changed its text\n");
            std::exit(1);
        }
        msOf([&] { tk.setColumnText(0, QString()); });
        msOf([&] { floorBox.setPlainText(QString()); });
    }
    return {bench::median(norbeaMs), bench::median(floorMs)};
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double smallMb = argc > 1 ? std::atof(argv[1]) : 1.0;
    const double largeMb = argc > 2 ? std::atof(argv[2]) : 10.0;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    QtToolkit tk;
    StripController form(tk);
    tk.start(form);
    while (tk.startupTimer().isActive()) QCoreApplication::processEvents();  // the reload is done
    const ColumnBox* column = tk.window().column(0);

    QWidget floorWindow;
    floorWindow.resize(tk.window().size());
    auto* floorBox = new QPlainTextEdit(&floorWindow);
    floorBox->setGeometry(column->geometry());
    floorBox->setFont(columnFont());
    floorWindow.show();
    QCoreApplication::processEvents();

    const Figures a = measure(tk, *floorBox, smallMb, runs);
    const Figures b = measure(tk, *floorBox, largeMb, runs);

    std::printf("long line: one column %d px wide, median of %d runs\n", column->width(), runs);
    const auto figure = [](const char* what, double mb) {
        return QStringLiteral("long line: %1, %2 MB").arg(QLatin1StringView(what)).arg(mb).toUtf8();
    };
    bench::printRow(figure("no break point, beside words", smallMb).constData(), "ms", a.norbeaMs,
                    a.floorMs, 1.3);
    bench::printRow(figure("no break point, beside words", largeMb).constData(), "ms", b.norbeaMs,
                    b.floorMs, 1.3);
    bench::printRow(figure("time growth", largeMb).constData(), "ms", b.norbeaMs,
                    a.norbeaMs * (largeMb / smallMb), 1.2);
    return 0;
}
