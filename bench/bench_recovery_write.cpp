// SPDX-License-Identifier: MIT
// The keeping of fifty edited slots of about 10 kB or 1 MB each (mixed
// Japanese and ASCII with line breaks), as the strip does it after an edit of
// one slot: the slot made into its line again, the file written beside the
// settings file and renamed over the old one, the folder flushed after. The
// floors write the same UTF-8 bytes with write, fsync and rename, nothing
// else, and the same with the folder's fsync after the rename; the three take
// turns.
//
//   build/bench/bench/bench_recovery_write [kB per slot] [runs: 301 below 100 kB, else 31]
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "recovery/recovery_file.h"
#include "recovery/work_keeper.h"

namespace {

using bench::msSince;

constexpr int kSlots = 50;

// The bare file work: the bytes into a new file, flushed, renamed over the
// old; with `folder`, the folder flushed after the rename as well, as the
// strip does so that the rename outlives a power cut.
bool writeFsyncRename(const QByteArray& path, const QByteArray& bytes, const char* folder) {
    const QByteArray temporary = path + ".floor";
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temporary.constData(), path.constData()) != 0)
        return false;
    if (!folder)
        return true;
    const int dir = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = dir >= 0 && ::fsync(dir) == 0;
    return ::close(dir) == 0 && synced;
}

}  // namespace

int main(int argc, char** argv) {
    const double kbPerSlot = argc > 1 ? std::atof(argv[1]) : 10.0;
    // A keeping of small slots takes about a millisecond, and one fsync in a
    // few waits for the journal's own commit: it takes many runs for the
    // median to settle.
    const int runs = argc > 2 ? std::max(5, std::atoi(argv[2])) : kbPerSlot < 100 ? 301 : 31;
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("Kestomi.ini"));
    const QString memo = dir.filePath(QStringLiteral("memo.txt"));

    QStringList working;
    for (int i = 0; i < kSlots; ++i)
        working << bench::mixedText(qsizetype(kbPerSlot * 1024), quint32(i + 1));
    recovery::WorkKeeper keeper(settings);
    keeper.memoFileToReload(memo);
    keeper.showFile(memo, QStringList(kSlots));  // every slot differs from the file: all kept

    const QString recoveryPath = recovery::recoveryFilePath(settings);
    const QByteArray floorPath = QFile::encodeName(dir.filePath(QStringLiteral("floor")));
    const QByteArray folder = QFile::encodeName(dir.path());
    std::vector<double> keepMs, floorMs, durableFloorMs;
    for (int i = 0; i < runs + 1; ++i) {  // the first round makes every line once
        working[i % kSlots] += u'x';      // one key typed since the last keeping
        double k = 0, f = 0, d = 0;
        bool floorWritten = true;
        const auto keeping = [&] {
            const auto start = std::chrono::steady_clock::now();
            keeper.keep(working);
            keeper.finish();
            k = msSince(start);
        };
        // The floors write what the keeping wrote last: the same bytes, but
        // for the key typed since.
        QByteArray bytes;
        const auto lastKept = [&] {
            QFile written(recoveryPath);
            if (!written.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "bench_recovery_write: nothing was kept\n");
                std::exit(1);
            }
            bytes = written.readAll();
        };
        const auto floor = [&] {
            const auto start = std::chrono::steady_clock::now();
            floorWritten = writeFsyncRename(floorPath, bytes, nullptr) && floorWritten;
            f = msSince(start);
        };
        const auto durableFloor = [&] {
            const auto start = std::chrono::steady_clock::now();
            floorWritten = writeFsyncRename(floorPath, bytes, folder.constData()) && floorWritten;
            d = msSince(start);
        };
        if (i == 0)
            keeping();
        lastKept();
        // Each of the three goes first in turn: an fsync leaves the journal
        // busy for what comes right after it.
        const std::function<void()> order[] = {keeping, floor, durableFloor};
        for (int t = 0; t < 3; ++t) order[(t + i) % 3]();
        if (i > 0) {
            keepMs.push_back(k);
            floorMs.push_back(f);
            durableFloorMs.push_back(d);
        }
    }
    const auto kept = recovery::readRecoveryFile(recoveryPath, kSlots);
    if (!kept || *kept->texts[0] != working[0]) {
        std::fprintf(stderr, "bench_recovery_write: the recovery file does not read back\n");
        return 1;
    }
    std::printf("keeping: %d edited slots of %.0f kB, one changed a run, median of %d runs\n",
                kSlots, kbPerSlot, runs);
    const QByteArray figure =
        QStringLiteral("keeping: 50 edited slots of %1 kB (floor: write, fsync, rename)")
            .arg(kbPerSlot)
            .toUtf8();
    // A keeping that outlives a power cut flushes its folder after the
    // rename; the floor with that flush holds the goal.
    bench::printShownRow(figure.constData(), "ms", bench::median(keepMs), bench::median(floorMs),
                         "the row with the folder's fsync, which the keeping does, holds the goal");
    const QByteArray durable =
        QStringLiteral(
            "keeping: 50 edited slots of %1 kB (floor: write, fsync, rename, folder fsync)")
            .arg(kbPerSlot)
            .toUtf8();
    bench::printRow(durable.constData(), "ms", bench::median(keepMs), bench::median(durableFloorMs),
                    1.2);
    return 0;
}
