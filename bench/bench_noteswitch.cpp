// Note switch: a click on the note button of the real strip (QtToolkit and
// StripController, offscreen) with ten columns of about 1 MB each, mixed Japanese
// and ASCII with many line breaks, against ten bare QPlainTextEdit::setPlainText
// calls of the same texts (with the line breaks the boxes show, made before
// the clock starts) into a window of ten plain boxes of the same size and
// font. Both times include the events the change posts, processed at once.
//
//   build/bench/bench/bench_noteswitch [MB per column] [runs]
#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "controller/strip_controller.h"
#include "qt/column_font.h"
#include "qt/qt_toolkit.h"

namespace {

constexpr int kNotes = 5;
using bench::kMb;
using bench::msOf;

// The ten plain boxes of the floor, laid out as the strip's columns.
struct FloorWindow {
    QWidget window;
    std::array<QPlainTextEdit*, kColumnCount> boxes{};
    FloorWindow() {
        window.resize(907, 22);
        const QFont font = columnFont();
        for (int i = 0; i < kColumnCount; ++i) {
            boxes[i] = new QPlainTextEdit(&window);
            boxes[i]->setGeometry(104 + 80 * i, 0, 81, 294);
            boxes[i]->setFont(font);
        }
        window.show();
    }
};

QString shownForm(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double mbPerColumn = argc > 1 ? std::atof(argv[1]) : 1.0;
    const int runs = argc > 2 ? std::max(5, std::atoi(argv[2])) : 3 * kNotes;

    // The five notes of page A, ten columns each.
    std::array<QString, kNotes * kColumnCount> texts;
    for (int i = 0; i < int(texts.size()); ++i)
        texts[i] = bench::mixedText(qsizetype(mbPerColumn * kMb), quint32(i + 1));

    QtToolkit tk;
    StripController form(tk);
    tk.start(form);
    while (tk.startupTimer().isActive()) QCoreApplication::processEvents();  // the reload is done
    StripState& S = form.state();
    for (int i = 0; i < int(texts.size()); ++i) S.slotStore.SlotText[i] = texts[i];
    for (int k = 0; k < kColumnCount; ++k) tk.setColumnText(k, texts[k]);
    QAbstractButton* noteButton = tk.window().button(strip::Button::Note);

    FloorWindow floor;
    std::array<QString, kNotes * kColumnCount> shown;
    for (int i = 0; i < int(texts.size()); ++i) shown[i] = shownForm(texts[i]);
    int floorNote = 0;
    auto floorSwitch = [&] {
        floorNote = (floorNote + 1) % kNotes;
        for (int k = 0; k < kColumnCount; ++k)
            floor.boxes[k]->setPlainText(shown[floorNote * kColumnCount + k]);
    };

    // One round of every note first, for both.
    for (int i = 0; i < kNotes; ++i) {
        msOf([&] { noteButton->click(); });
        msOf(floorSwitch);
    }
    std::vector<double> norbeaMs, floorMs;
    for (int i = 0; i < runs; ++i) {
        norbeaMs.push_back(msOf([&] { noteButton->click(); }));
        floorMs.push_back(msOf(floorSwitch));
    }

    // Every note went round whole: the columns and the slots hold the texts as set.
    for (int n = 0; n < (kNotes - runs % kNotes) % kNotes; ++n) noteButton->click();
    for (int i = 0; i < int(texts.size()); ++i)
        if (S.slotStore.SlotText[i] != texts[i]) {
            std::fprintf(stderr, "bench_noteswitch: slot %d changed\n", i);
            return 1;
        }
    for (int k = 0; k < kColumnCount; ++k)
        if (tk.columnText(k) != texts[k]) {
            std::fprintf(stderr, "bench_noteswitch: column %d changed\n", k);
            return 1;
        }

    std::printf("note switch: 10 columns of %.1f MB (%lld characters each), median of %d runs\n",
                mbPerColumn, static_cast<long long>(texts[0].size()), runs);
    const QByteArray figure =
        QStringLiteral("note switch: one click, ten columns of %1 MB").arg(mbPerColumn).toUtf8();
    bench::printRow(figure.constData(), "ms", bench::median(norbeaMs), bench::median(floorMs), 1.3);
    return 0;
}
