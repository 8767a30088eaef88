// SPDX-License-Identifier: MIT
// Note switch: a click on the note button of the real strip (QtToolkit and
// StripController, offscreen), its ten columns holding mixed Japanese and
// ASCII with many line breaks, against the floor: a bare Qt strip of the
// same shape (four buttons with 16 px icons, ten plain QPlainTextEdit in
// IPAGothic 9 pt at the columns' places) given the same texts by ten
// QPlainTextEdit::setPlainText calls (with the line breaks the boxes show,
// made before the clock starts). Both times include the events the change
// posts, processed at once; the runs of the two alternate, and the figures
// are medians. At three sizes of a page (all ten columns): 10 KB, 1 MB and
// 10 MB by default.
//
//   build/bench/bench/bench_noteswitch [runs] [KB per page...]
#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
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
#include "qt/qt_toolkit.h"

namespace {

constexpr int kNotes = 5;
using bench::kMb;
using bench::msOf;

// The bare strip: its client size, four buttons with 16 px icons and ten
// plain boxes laid out as the strip's columns.
struct FloorWindow {
    QWidget window;
    std::array<QPlainTextEdit*, kColumnCount> boxes{};
    FloorWindow() {
        window.resize(907, 22);
        QPixmap face(16, 16);
        face.fill(Qt::darkYellow);
        const int buttonLeft[] = {0, 24, 48, 72};
        const int buttonWidth[] = {25, 25, 25, 31};
        for (int i = 0; i < 4; ++i) {
            auto* b = new QPushButton(&window);
            b->setGeometry(buttonLeft[i], 0, buttonWidth[i], 22);
            b->setIcon(QIcon(face));
            b->setIconSize(QSize(16, 16));
        }
        QFont font(QStringLiteral("IPAGothic"));
        font.setPointSize(9);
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

struct Figures {
    double norbeaMs, floorMs;
    qsizetype columnLength;
};

Figures measure(double kbPerPage, int runs) {
    // The five notes of page A, ten columns each.
    std::array<QString, kNotes * kColumnCount> texts;
    for (int i = 0; i < int(texts.size()); ++i)
        texts[i] = bench::mixedText(qsizetype(kbPerPage * 1024 / kColumnCount), quint32(i + 1));

    QtToolkit tk;
    StripController form(tk);
    tk.start(form);
    while (tk.startupTimer().isActive()) QCoreApplication::processEvents();  // the reload is done
    HandlerState& S = form.state();
    for (int i = 0; i < int(texts.size()); ++i) S.slotStore.SlotText[i] = texts[i];
    for (int k = 0; k < kColumnCount; ++k) tk.setColumnText(k, texts[k]);
    QAbstractButton* noteButton = tk.window().button(window::Button::Note);

    FloorWindow floor;
    std::array<QString, kNotes * kColumnCount> shown;
    for (int i = 0; i < int(texts.size()); ++i) shown[i] = shownForm(texts[i]);
    for (int k = 0; k < kColumnCount; ++k) floor.boxes[k]->setPlainText(shown[k]);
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
            std::exit(1);
        }
    for (int k = 0; k < kColumnCount; ++k)
        if (tk.columnText(k) != texts[k]) {
            std::fprintf(stderr, "bench_noteswitch: column %d changed\n", k);
            std::exit(1);
        }
    return {bench::median(norbeaMs), bench::median(floorMs), texts[0].size()};
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 3 * kNotes;
    std::vector<double> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atof(argv[i]));
    if (sizes.empty())
        sizes = {10, 1024, 10240};

    for (double kb : sizes) {
        const Figures f = measure(kb, runs);
        const QString page =
            kb >= 1024 ? QStringLiteral("%1 MB").arg(kb / 1024) : QStringLiteral("%1 KB").arg(kb);
        std::printf("note switch: a page of %s (%lld characters a column), median of %d runs\n",
                    qPrintable(page), static_cast<long long>(f.columnLength), runs);
        const QByteArray figure =
            QStringLiteral("note switch: one click, %1 a page").arg(page).toUtf8();
        bench::printRow(figure.constData(), "ms", f.norbeaMs, f.floorMs, 1.15);
    }
    return 0;
}
