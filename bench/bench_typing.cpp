// SPDX-License-Identifier: MIT
// One key typed at the end of a column holding about 10 kB (mixed Japanese
// and ASCII with line breaks) on the real strip (QtToolkit and
// StripController, offscreen), against the same key in a bare QPlainTextEdit
// of the same size and font holding the same text; then the event loop's
// wake-ups while nothing is typed, on the strip after its start and after
// the typing was kept, against the bare box's (each window shown alone). Both times include the
// events the key posts, processed at once.
//
//   build/bench/bench/bench_typing [kB in the column] [keys] [idle seconds]
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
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

using bench::toEnd;
using bench::typeKey;

// The times the event loop woke up during `seconds` of nothing happening
// (the timer that ends the wait wakes it once).
int wakeUpsWhileIdle(double seconds) {
    int wakeUps = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto connection =
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, [&] { ++wakeUps; });
    QEventLoop idle;
    QTimer::singleShot(int(seconds * 1000), &idle, &QEventLoop::quit);
    idle.exec();
    QObject::disconnect(connection);
    return wakeUps;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double kb = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int keys = argc > 2 ? std::max(10, std::atoi(argv[2])) : 301;
    const double idleSeconds = argc > 3 ? std::atof(argv[3]) : 10.0;
    const QString text = bench::mixedText(qsizetype(kb * 1024), 1);

    QTemporaryDir folder;  // the strip's settings and recovery files
    QtToolkit tk{folder.path()};
    StripController form(tk);
    tk.start(form);
    while (tk.startupTimer().isActive()) QCoreApplication::processEvents();  // the reload is done
    const int startIdle = wakeUpsWhileIdle(idleSeconds);
    tk.setColumnText(0, text);
    ColumnBox* column = tk.window().column(0);
    column->setFocus();
    toEnd(column);

    QWidget floorWindow;
    floorWindow.resize(907, 22);
    auto* floor = new QPlainTextEdit(&floorWindow);
    floor->setGeometry(104, 0, 81, 294);
    floor->setFont(columnFont());
    floor->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    floorWindow.show();
    toEnd(floor);

    std::vector<double> norbeaMs, floorMs;
    for (int i = 0; i < keys + 10; ++i) {  // ten keys first, for both
        const QString key = QString(QChar(u'a' + i % 26));
        const double n = msOf([&] { typeKey(column, key); });
        const double f = msOf([&] { typeKey(floor, key); });
        if (i >= 10) {
            norbeaMs.push_back(n * 1000);
            floorMs.push_back(f * 1000);
        }
    }
    if (tk.columnText(0).size() != text.size() + keys + 10 ||
        floor->toPlainText().size() != tk.columnText(0).size() - text.count(u'\n')) {
        std::fprintf(stderr, "bench_typing: the keys did not all arrive\n");
        return 1;
    }
    // The work is kept once the typing has paused; after that nothing ticks.
    column->clearFocus();
    floor->clearFocus();
    wakeUpsWhileIdle(3);
    if (!QFile::exists(folder.filePath(QStringLiteral("Kestomi.ini.recovery")))) {
        std::fprintf(stderr, "bench_typing: the typing was not kept\n");
        return 1;
    }
    floorWindow.hide();
    const int keptIdle = wakeUpsWhileIdle(idleSeconds);
    tk.window().hide();
    floorWindow.show();
    const int floorIdle = wakeUpsWhileIdle(idleSeconds);

    std::printf("typing: one key at the end of %.0f kB (%lld characters), median of %d keys\n", kb,
                static_cast<long long>(text.size()), keys);
    const QByteArray figure =
        QStringLiteral("typing: one key at the end of a %1 kB column").arg(kb).toUtf8();
    bench::printRow(figure.constData(), "us", bench::median(norbeaMs), bench::median(floorMs), 1.1);
    std::printf(
        "idle wake-ups in %.0f s, the ending timer's included: %d after the start, %d after "
        "the typing was kept; the bare box alone %d\n",
        idleSeconds, startIdle, keptIdle, floorIdle);
    const QByteArray idle =
        QStringLiteral("idle: wake-ups in %1 s after typing was kept").arg(idleSeconds).toUtf8();
    bench::printRow(idle.constData(), "", keptIdle, floorIdle, 1.0);
    return 0;
}
