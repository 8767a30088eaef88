// SPDX-License-Identifier: MIT
// Page turn: a click on the note button of the real strip (QtToolkit and
// StripController, offscreen), against three floors, bare Qt strips of the
// same shape (four buttons with 16 px icons, plain QPlainTextEdit in
// IPAGothic 9 pt at the columns' places) that show the next page's texts:
// - the repaint: fifty boxes, five stacked in each column, each holding its
//   text laid out; a turn hides ten boxes and shows ten;
// - setDocument: ten boxes, each given the next page's prebuilt document;
// - setPlainText: ten boxes, each given the next page's text (with the line
//   breaks the boxes show, made before the clock starts).
// Each bare strip is as large as the strip's window in the same run, so that
// its boxes paint as many lines as the columns (offscreen, where no frame
// takes part of the strip's least height, twice the client height the strip
// is made with). Each time includes the events the change posts, processed
// at once (the paint among them). The strip and the repaint take turns in
// rounds of their own; then the strip, setDocument and setPlainText take
// turns, as a setPlainText of a large page goes through hundreds of
// megabytes and leaves whatever comes after it cold. The figures are medians. Pages of short lines
// (mixed Japanese and ASCII with many line breaks) of 10 KB, 1 MB and 10 MB (all ten columns), and
// pages of one paragraph a column (words) of 105 K, 210 K and 1 M characters a column.
//
// Then the memory held with fifty slots of 1 MB once every page was shown,
// against one copy of the texts and ten boxes given one page's texts with
// setPlainText, and against the two floors' strips above holding the same
// texts (heap in use, from malloc's own count).
//
//   build/bench/bench/bench_noteswitch [runs]
//   build/bench/bench/bench_noteswitch memory   (the memory rows alone)
#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "controller/strip_controller.h"
#include "floor_strip.h"
#include "qt/qt_toolkit.h"

namespace {

constexpr int kNotes = 5;
constexpr int kSlots = kNotes * kColumnCount;
using bench::kMb;
using bench::msOf;
using Texts = std::array<QString, kSlots>;

using bench::FloorWindow;

QFont boxFont() {
    return bench::floorBoxFont();
}

QString shownForm(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The setDocument floor's documents: one a slot, plain text, given its text.
std::vector<std::unique_ptr<QTextDocument>> prebuiltDocuments(const Texts& shown) {
    std::vector<std::unique_ptr<QTextDocument>> prebuilt;
    for (int i = 0; i < kSlots; ++i) {
        auto d = std::make_unique<QTextDocument>();
        d->setDocumentLayout(new QPlainTextDocumentLayout(d.get()));
        d->setDefaultFont(boxFont());
        d->setPlainText(shown[i]);
        prebuilt.push_back(std::move(d));
    }
    return prebuilt;
}

struct Figures {
    double norbeaBesideShownMs, shownMs;   // taking turns
    double norbeaMs, documentMs, plainMs;  // taking turns
};

[[noreturn]] void fail(const char* what, int index) {
    std::fprintf(stderr, "bench_noteswitch: %s %d changed\n", what, index);
    std::exit(1);
}

// The median time of each turn in `turns`, each run `runs` times, taking
// turns (each going first in turn), after one round of every note for all.
std::vector<double> medianTurns(const std::vector<std::function<void()>>& turns, int runs) {
    const std::size_t n = turns.size();
    for (int i = 0; i < kNotes; ++i)
        for (const auto& turn : turns) msOf(turn);
    std::vector<std::vector<double>> ms(n);
    for (int i = 0; i < runs; ++i)
        for (std::size_t t = 0; t < n; ++t) {
            const std::size_t which = (t + std::size_t(i)) % n;
            ms[which].push_back(msOf(turns[which]));
        }
    std::vector<double> medians;
    for (const auto& m : ms) medians.push_back(bench::median(m));
    return medians;
}

Figures measure(const Texts& texts, int runs) {
    QtToolkit tk;
    StripController form(tk);
    tk.start(form);
    while (tk.startupTimer().isActive()) QCoreApplication::processEvents();  // the reload is done
    HandlerState& S = form.state();
    for (int i = 0; i < kSlots; ++i) S.slotStore.setText(i, texts[i]);
    for (int k = 0; k < kColumnCount; ++k) tk.setColumnText(k, texts[k]);
    QAbstractButton* noteButton = tk.window().button(window::Button::Note);
    const QSize size = tk.window().size();

    Texts shown;
    for (int i = 0; i < kSlots; ++i) shown[i] = shownForm(texts[i]);

    FloorWindow plain(1, size);
    for (int k = 0; k < kColumnCount; ++k) plain.boxes[k]->setPlainText(shown[k]);
    int plainNote = 0;
    const auto plainTurn = [&] {
        plainNote = (plainNote + 1) % kNotes;
        for (int k = 0; k < kColumnCount; ++k)
            plain.boxes[k]->setPlainText(shown[plainNote * kColumnCount + k]);
    };

    FloorWindow documents(1, size);
    const std::vector<std::unique_ptr<QTextDocument>> prebuilt = prebuiltDocuments(shown);
    for (int k = 0; k < kColumnCount; ++k) documents.boxes[k]->setDocument(prebuilt[k].get());
    int documentNote = 0;
    const auto documentTurn = [&] {
        documentNote = (documentNote + 1) % kNotes;
        for (int k = 0; k < kColumnCount; ++k)
            documents.boxes[k]->setDocument(prebuilt[documentNote * kColumnCount + k].get());
    };

    FloorWindow stacked(kNotes, size);
    for (int i = 0; i < kSlots; ++i) stacked.boxes[i]->setPlainText(shown[i]);
    const auto stackedTurn = [&] { stacked.showNextStack(); };

    const auto stripTurn = [&] { noteButton->click(); };
    const std::vector<double> beside = medianTurns({stripTurn, stackedTurn}, runs);
    const std::vector<double> others = medianTurns({stripTurn, documentTurn, plainTurn}, runs);

    // Every note went round whole: the columns and the slots hold the texts as set.
    const int stripTurns = 2 * (kNotes + runs);
    for (int n = 0; n < (kNotes - stripTurns % kNotes) % kNotes; ++n) noteButton->click();
    for (int i = 0; i < kSlots; ++i)
        if (S.slotStore.text(i) != texts[i])
            fail("slot", i);
    for (int k = 0; k < kColumnCount; ++k)
        if (tk.columnText(k) != texts[k])
            fail("column", k);
    return {beside[0], beside[1], others[0], others[1], others[2]};
}

void printTurnRows(const QString& page, const Figures& f, bool documentGoal) {
    const auto figure = [&](const char* floor) {
        return QStringLiteral("page turn, %1 (floor: %2)").arg(page, QLatin1String(floor)).toUtf8();
    };
    const auto row = [&](const char* floor, double floorMs, double goal) {
        bench::printRow(figure(floor).constData(), "ms", f.norbeaMs, floorMs, goal);
    };
    if (documentGoal)
        // Qt's setDocument works out where the caret stands in the first
        // paragraph, which takes the whole paragraph apart when its layout
        // was not kept: keeping it for every hidden slot would hold about 36
        // bytes a character of each.
        bench::printTradedRow(figure("the boxes laid out, only shown").constData(), "ms",
                              f.norbeaBesideShownMs, f.shownMs, 1.3,
                              "the memory of every hidden slot's first paragraph laid out");
    else
        bench::printRow(figure("the boxes laid out, only shown").constData(), "ms",
                        f.norbeaBesideShownMs, f.shownMs, 1.3);
    if (documentGoal)
        row("setDocument", f.documentMs, 1.0);
    else
        std::printf("  %s: setDocument %.1f ms\n", qPrintable(page), f.documentMs);
    row("setPlainText", f.plainMs, 1.15);
}

// Bytes of the heap in use, small blocks and mapped ones.
double heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// The memory held with fifty slots of 1 MB after every page was shown once,
// against three bare strips holding the same texts (heap in use while each
// stands, less the heap before it, plus one copy of the texts):
// - one copy and ten boxes given one page's texts: the least a strip holds,
//   where a page turn gives each box its text anew (setPlainText);
// - the setDocument strip: fifty documents, every page shown once;
// - the repaint strip: fifty boxes, each with its text laid out.
// The last two turn a page without laying a text out anew, as norbea does.
void printMemoryRows() {
    const double base = heapInUse();
    auto texts = std::make_unique<Texts>();
    // Each as a load gives it: no room beyond its length.
    for (int i = 0; i < kSlots; ++i) {
        (*texts)[i] = bench::mixedText(qsizetype(kMb), quint32(i + 1));
        (*texts)[i].squeeze();
    }
    const double copy = heapInUse() - base;
    Texts shown;
    for (int i = 0; i < kSlots; ++i) {
        shown[i] = shownForm((*texts)[i]);
        shown[i].squeeze();
    }
    const double start = heapInUse();
    const auto heldSince = [&] { return copy + heapInUse() - start; };

    double leanest = 0;
    {
        FloorWindow plain(1);
        for (int k = 0; k < kColumnCount; ++k) plain.boxes[k]->setPlainText(shown[k]);
        QCoreApplication::processEvents();
        leanest = heldSince();
    }
    double documents = 0;
    {
        FloorWindow window(1);
        const std::vector<std::unique_ptr<QTextDocument>> prebuilt = prebuiltDocuments(shown);
        for (int n = 0; n < kNotes; ++n) {
            for (int k = 0; k < kColumnCount; ++k)
                window.boxes[k]->setDocument(prebuilt[n * kColumnCount + k].get());
            QCoreApplication::processEvents();
        }
        documents = heldSince();
        for (QPlainTextEdit* box : window.boxes) box->setDocument(nullptr);
    }
    double stacked = 0;
    {
        FloorWindow window(kNotes);
        for (int i = 0; i < kSlots; ++i) window.boxes[i]->setPlainText(shown[i]);
        QCoreApplication::processEvents();
        stacked = heldSince();
    }
    shown = Texts();  // the floors' texts, in the shape the boxes show, go

    double norbea = 0;
    {
        const double before = heapInUse();
        QtToolkit tk;
        StripController form(tk);
        tk.start(form);
        while (tk.startupTimer().isActive()) QCoreApplication::processEvents();
        for (int i = 0; i < kSlots; ++i) form.state().slotStore.setText(i, (*texts)[i]);
        for (int k = 0; k < kColumnCount; ++k) tk.setColumnText(k, (*texts)[k]);
        QAbstractButton* noteButton = tk.window().button(window::Button::Note);
        for (int n = 0; n < kNotes; ++n) {
            noteButton->click();
            QCoreApplication::processEvents();
        }
        // The texts are the slots' own in a run: counted once, as the copy.
        norbea = copy + heapInUse() - before;
    }
    std::printf("memory held: fifty slots of 1 MB, %.1f MB of text, all pages shown\n", copy / kMb);
    bench::printTradedRow(
        "memory held, 50 slots of 1 MB (floor: one copy of the texts, ten setPlainText boxes)",
        "MB", norbea / kMb, leanest / kMb, 1.2, "page turns that lay nothing out");
    bench::printRow(
        "memory held, 50 slots of 1 MB (floor: one copy of the texts, fifty setDocument documents)",
        "MB", norbea / kMb, documents / kMb, 1.0);
    bench::printRow(
        "memory held, 50 slots of 1 MB (floor: one copy of the texts, fifty boxes laid out)", "MB",
        norbea / kMb, stacked / kMb, 1.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "memory") == 0) {
        printMemoryRows();
        return 0;
    }
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 3 * kNotes;

    for (const double kb : {10.0, 1024.0, 10240.0}) {
        Texts texts;
        for (int i = 0; i < kSlots; ++i)
            texts[i] = bench::mixedText(qsizetype(kb * 1024 / kColumnCount), quint32(i + 1));
        const Figures f = measure(texts, runs);
        const QString page =
            kb >= 1024 ? QStringLiteral("%1 MB").arg(kb / 1024) : QStringLiteral("%1 KB").arg(kb);
        std::printf("page turn: a page of %s of short lines (%lld characters a column)\n",
                    qPrintable(page), static_cast<long long>(texts[0].size()));
        printTurnRows(QStringLiteral("%1 a page of short lines").arg(page), f, false);
    }
    for (const qsizetype chars : {105 * 1024, 210 * 1024, 1024 * 1024}) {
        Texts texts;
        for (int i = 0; i < kSlots; ++i)
            texts[i] = QString::number(i) + QLatin1Char(' ') + bench::words(chars);
        const Figures f = measure(texts, std::max(5, runs / 3));
        const QString page =
            QStringLiteral("one paragraph of %1 K characters a column").arg(chars / 1024);
        std::printf("page turn: %s\n", qPrintable(page));
        printTurnRows(page, f, true);
    }
    printMemoryRows();
    return 0;
}
