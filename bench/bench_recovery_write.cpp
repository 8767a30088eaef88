// SPDX-License-Identifier: MIT
// The recovery file written with fifty slots of about 10 kB (mixed Japanese
// and ASCII with line breaks) against a memo save of the same texts through
// the save command (the same safe writer, code page 932): what the strip
// writes two seconds after typing and at a close, beside what a save costs.
//
//   build/bench/bench/bench_recovery_write [kB per slot] [runs]
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "bench_toolkit.h"
#include "memofile/memo_commands.h"
#include "memofile/recovery_file.h"

namespace {

using bench::msSince;

constexpr int kSlots = 50;

}  // namespace

int main(int argc, char** argv) {
    const double kbPerSlot = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int runs = argc > 2 ? std::max(5, std::atoi(argv[2])) : 51;
    QTemporaryDir dir;

    BenchToolkit tk;
    tk.fileName = dir.filePath(QStringLiteral("memo.txt"));
    store::SlotStore memoSlots;
    memofile::UnsavedWork work{dir.filePath(QStringLiteral("Kestomi.ini")), tk.fileName, {}};
    for (int i = 0; i < kSlots; ++i) {
        memoSlots.SlotText[i] = bench::mixedText(qsizetype(kbPerSlot * 1024), quint32(i + 1));
        work.texts << memoSlots.SlotText[i];
    }
    for (int k = 0; k < kColumnCount; ++k) tk.columns[k] = memoSlots.SlotText[k];
    const QString recovery = memofile::recoveryFilePath(work.settingsFile);

    std::vector<double> recoveryMs, saveMs;
    for (int i = 0; i < runs + 1; ++i) {  // the first round warms the file system up
        auto start = std::chrono::steady_clock::now();
        memofile::writeRecoveryFile(recovery, work);
        const double r = msSince(start);
        start = std::chrono::steady_clock::now();
        if (!memofile::saveToChosenFile(memoSlots, kSlots - 1, QString(), tk) ||
            !tk.warnings.isEmpty()) {
            std::fprintf(stderr, "bench_recovery_write: the save failed\n");
            return 1;
        }
        const double s = msSince(start);
        if (i > 0) {
            recoveryMs.push_back(r);
            saveMs.push_back(s);
        }
    }
    if (memofile::readRecoveryFile(recovery, kSlots) != work) {
        std::fprintf(stderr, "bench_recovery_write: the recovery file does not read back\n");
        return 1;
    }
    std::printf("recovery write: %d slots of %.0f kB, median of %d runs\n", kSlots, kbPerSlot,
                runs);
    const QByteArray figure =
        QStringLiteral("recovery write: 50 slots of %1 kB (floor: a memo save)")
            .arg(kbPerSlot)
            .toUtf8();
    bench::printRow(figure.constData(), "ms", bench::median(recoveryMs), bench::median(saveMs),
                    2.0);
    return 0;
}
