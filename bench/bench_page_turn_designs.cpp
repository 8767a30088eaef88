// SPDX-License-Identifier: MIT
// What a page turn would cost in two bare Qt versions of the columns' own
// design, beside the real strip (QtToolkit and StripController, offscreen)
// and the repaint floor of bench_noteswitch (fifty boxes, five stacked in
// each column, each holding its text laid out; a turn hides ten and shows
// ten). It prints what the column design can reach and what stands in its
// way; it has no goal and prints no table row.
//
// Both versions are ten plain QPlainTextEdit boxes that are each given the
// next page's document with setDocument, a document a hidden box wrapped at
// the column's width beforehand (so that nothing is laid out again), its bar
// and first line as the strip's columns show them:
// - documents wrapped beforehand: the strip's design, without the strip;
// - the same, each document's first paragraph keeping its text layout
//   (QTextLayout::setCacheEnabled) while it is hidden. setDocument works out
//   where the caret stands, at the start of that paragraph, and without the
//   layout kept this takes the whole paragraph apart again: its scripts and
//   the break points of every character.
//
// Every bare strip here is as large as the strip's own window. Offscreen, no
// frame takes part of the strip's least window height (720 twips), and its
// columns show twice the lines of a bare strip of its client size as created
// (907 x 22 px, bench_noteswitch's floors).
//
// Then what that paragraph's layout holds, kept, for a paragraph of each
// length. Pages of short lines of 10 KB, 1 MB and 10 MB, and pages of one
// paragraph a column of 105 K and 210 K characters, as bench_noteswitch
// makes them; the runs take turns and the figures are medians.
//
//   build/bench/bench/bench_page_turn_designs [runs]
#include <malloc.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <array>
#include <cstdio>
#include <cstdlib>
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
using bench::FloorWindow;
using Texts = std::array<QString, kSlots>;

QString shownForm(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Ten boxes, each given the next page's document, wrapped beforehand by a
// hidden box at the width the box shows it at (beside its bar).
class KeptWidthColumns {
public:
    KeptWidthColumns(const Texts& shown, bool firstParagraphKept, QSize size) : window_(1, size) {
        widthSetter_.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        idle_->setDocumentLayout(new QPlainTextDocumentLayout(idle_));
        widthSetter_.setDocument(idle_);
        for (QPlainTextEdit* box : window_.boxes)
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QCoreApplication::processEvents();
        const int width = window_.boxes[0]->viewport()->width();
        for (int i = 0; i < kSlots; ++i) {
            auto d = std::make_unique<QTextDocument>();
            d->setDocumentLayout(new QPlainTextDocumentLayout(d.get()));
            d->setDefaultFont(bench::floorBoxFont());
            // Given the width while empty, it is laid out once, with its text.
            widthSetter_.viewport()->resize(width, widthSetter_.viewport()->height());
            widthSetter_.setDocument(d.get());
            widthSetter_.setDocument(idle_);
            d->setPlainText(shown[i]);
            if (firstParagraphKept)
                d->firstBlock().layout()->setCacheEnabled(true);
            documents_.push_back(std::move(d));
        }
        for (int k = 0; k < kColumnCount; ++k) window_.boxes[k]->setDocument(documents_[k].get());
    }

    void turn() {
        note_ = (note_ + 1) % kNotes;
        for (int k = 0; k < kColumnCount; ++k) {
            QPlainTextEdit* box = window_.boxes[k];
            box->setDocument(documents_[note_ * kColumnCount + k].get());
            box->verticalScrollBar()->setValue(0);
            box->viewport()->update();  // a document not laid out again asks for no paint
        }
    }

private:
    // In this order: the boxes go first, then the documents, then the box
    // that wrapped them, which they record.
    QPlainTextEdit widthSetter_;                              // never shown
    QTextDocument* idle_ = new QTextDocument(&widthSetter_);  // shown between two wrappings
    std::vector<std::unique_ptr<QTextDocument>> documents_;
    FloorWindow window_;
    int note_ = 0;
};

struct Figures {
    double stripMs, repaintMs, keptMs, keptFirstMs;
};

Figures measure(const Texts& texts, int runs) {
    QtToolkit tk;
    StripController form(tk);
    tk.start(form);
    while (tk.startupTimer().isActive()) QCoreApplication::processEvents();  // the reload is done
    for (int i = 0; i < kSlots; ++i) form.state().slotStore.setText(i, texts[i]);
    for (int k = 0; k < kColumnCount; ++k) tk.setColumnText(k, texts[k]);
    QAbstractButton* noteButton = tk.window().button(window::Button::Note);

    Texts shown;
    for (int i = 0; i < kSlots; ++i) shown[i] = shownForm(texts[i]);

    // Each bare strip as large as the strip's window: where no frame takes part
    // of it (offscreen), the strip keeps its least height, twice its client
    // height as created, and its columns show twice as many lines.
    const QSize size = tk.window().size();
    std::printf("the strip's window %d x %d px, and each bare strip's\n", size.width(),
                size.height());
    FloorWindow stacked(kNotes, size);
    for (int i = 0; i < kSlots; ++i) stacked.boxes[i]->setPlainText(shown[i]);
    const auto stackedTurn = [&] { stacked.showNextStack(); };
    KeptWidthColumns kept(shown, false, size);
    KeptWidthColumns keptFirst(shown, true, size);

    // One round of every note first, for all: each box has laid out its text.
    const std::function<void()> turns[] = {[&] { noteButton->click(); }, stackedTurn,
                                           [&] { kept.turn(); }, [&] { keptFirst.turn(); }};
    for (int i = 0; i < kNotes; ++i)
        for (const auto& turn : turns) bench::msOf(turn);
    std::array<std::vector<double>, 4> ms;
    for (int i = 0; i < runs; ++i)
        for (int t = 0; t < 4; ++t) {
            const int which = (t + i) % 4;  // each goes first in turn
            ms[which].push_back(bench::msOf(turns[which]));
        }
    return {bench::median(ms[0]), bench::median(ms[1]), bench::median(ms[2]), bench::median(ms[3])};
}

void printTurn(const QString& page, const Figures& f) {
    std::printf(
        "page turn, %s: the strip %.2f ms (%.2fx the repaint); the repaint %.2f ms;\n"
        "  bare setDocument of documents wrapped beforehand %.2f ms (%.2fx); the same with each "
        "first paragraph's text layout kept %.2f ms (%.2fx)\n",
        qPrintable(page), f.stripMs, f.stripMs / f.repaintMs, f.repaintMs, f.keptMs,
        f.keptMs / f.repaintMs, f.keptFirstMs, f.keptFirstMs / f.repaintMs);
    std::fflush(stdout);
}

double heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// Draws the paragraph's lines, as a paint does: a layout not kept lets go of
// its details after it.
void draw(QTextLayout& layout) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    layout.draw(&painter, QPointF());
}

// The heap a paragraph's text layout holds kept, once the caret's place was
// worked out in it and it was painted, beyond what it holds not kept.
void printKeptLayoutSize(qsizetype characters) {
    QPlainTextEdit box;
    box.setFont(bench::floorBoxFont());
    box.resize(81, 294);
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setDefaultFont(box.font());
    document.setPlainText(bench::words(characters));
    box.setDocument(&document);
    box.show();
    QCoreApplication::processEvents();  // laid out and painted
    QTextLayout& layout = *document.firstBlock().layout();
    if (layout.lineCount() == 0) {
        std::fprintf(stderr, "bench_page_turn_designs: the paragraph was not laid out\n");
        std::exit(1);
    }
    draw(layout);
    const double before = heapInUse();
    layout.setCacheEnabled(true);
    box.cursorRect();
    draw(layout);
    const double held = heapInUse() - before;
    std::printf(
        "a first paragraph of %lld characters, its text layout kept: %.1f bytes a "
        "character, %.2f MB\n",
        static_cast<long long>(characters), held / double(characters), held / bench::kMb);
    box.setDocument(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(5, std::atoi(argv[1])) : 3 * kNotes;

    for (const double kb : {10.0, 1024.0, 10240.0}) {
        Texts texts;
        for (int i = 0; i < kSlots; ++i)
            texts[i] = bench::mixedText(qsizetype(kb * 1024 / kColumnCount), quint32(i + 1));
        const QString page =
            kb >= 1024 ? QStringLiteral("%1 MB").arg(kb / 1024) : QStringLiteral("%1 KB").arg(kb);
        printTurn(QStringLiteral("%1 a page of short lines").arg(page), measure(texts, runs));
    }
    for (const qsizetype chars : {105 * 1024, 210 * 1024}) {
        Texts texts;
        for (int i = 0; i < kSlots; ++i)
            texts[i] = QString::number(i) + QLatin1Char(' ') + bench::words(chars);
        printTurn(QStringLiteral("one paragraph of %1 K characters a column").arg(chars / 1024),
                  measure(texts, std::max(5, runs / 3)));
    }
    for (const qsizetype chars : {100, 4 * 1024, 105 * 1024, 1024 * 1024})
        printKeptLayoutSize(chars);
    return 0;
}
