// SPDX-License-Identifier: MIT
// One keystroke in the find line: the fifty snippets counted that hold the
// text (each folded, a character with its marks at a time, and looked
// through), against bare Qt folding each whole snippet the same way
// (QString::normalized to NFKC, toCaseFolded) and looking through it.
//
//   build/bench/bench/bench_find [kB per slot] [runs]
//
// Default: fifty slots of about 10 kB of mixed Japanese and ASCII with line
// breaks, a text no slot holds (every slot read to its end), 51 runs.
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "bench_toolkit.h"
#include "store/slot_store.h"
#include "store/snippet_search.h"

namespace {

using bench::msSince;

constexpr int kSlots = 50;

}  // namespace

int main(int argc, char** argv) {
    const double kbPerSlot = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int runs = argc > 2 ? std::max(5, std::atoi(argv[2])) : 51;
    const QString query = QStringLiteral("ＮＯＷＨＥＲＥ");

    BenchToolkit tk;
    store::SlotStore texts;
    for (int i = 0; i < kSlots; ++i)
        texts.setText(i, bench::mixedText(qsizetype(kbPerSlot * 1024), quint32(i + 1)));
    for (int k = 0; k < kColumnCount; ++k) tk.columns[k] = texts.text(k);

    std::vector<double> findMs, floorMs;
    int found = 0, floorFound = 0;
    for (int i = 0; i < runs + 1; ++i) {  // the first round warms the caches up
        auto start = std::chrono::steady_clock::now();
        store::SnippetSearch search;
        search.lookFor(query, 0);
        found = search.snippetsHolding(texts, tk);
        const double f = msSince(start);
        start = std::chrono::steady_clock::now();
        const QString wanted = query.normalized(QString::NormalizationForm_KC).toCaseFolded();
        floorFound = 0;
        for (int s = 0; s < kSlots; ++s)
            if (texts.text(s)
                    .normalized(QString::NormalizationForm_KC)
                    .toCaseFolded()
                    .contains(wanted))
                ++floorFound;
        const double b = msSince(start);
        if (i > 0) {
            findMs.push_back(f);
            floorMs.push_back(b);
        }
    }
    if (found != floorFound) {
        std::fprintf(stderr, "bench_find: %d snippets found, bare Qt finds %d\n", found,
                     floorFound);
        return 1;
    }
    std::printf("find: %d slots of %.0f kB, median of %d runs\n", kSlots, kbPerSlot, runs);
    const QByteArray figure =
        QStringLiteral("find line keystroke: 50 slots of %1 kB (floor: Qt's NFKC and case fold)")
            .arg(kbPerSlot)
            .toUtf8();
    bench::printRow(figure.constData(), "ms", bench::median(findMs), bench::median(floorMs), 1.5);
    return 0;
}
