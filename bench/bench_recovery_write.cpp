// SPDX-License-Identifier: MIT
// The recovery file written with fifty slots of about 10 kB (mixed Japanese
// and ASCII with line breaks) against the file work alone: the same UTF-8
// bytes written into a new file, fsync and the rename over the old one. What
// the strip writes two seconds after typing and at a close. A memo save of
// the same texts through the save command is printed beside it.
//
//   build/bench/bench/bench_recovery_write [kB per slot] [runs]
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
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

// The bytes into a new file beside `path`, flushed and renamed over it.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == ssize_t(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && ::rename(temp.constData(), target.constData()) == 0;
}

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

    memofile::writeRecoveryFile(recovery, work);
    QFile written(recovery);
    if (!written.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_recovery_write: no recovery file\n");
        return 1;
    }
    const QByteArray bytes = written.readAll();
    const QString floorFile = dir.filePath(QStringLiteral("floor.recovery"));

    std::vector<double> recoveryMs, saveMs, fileWorkMs;
    for (int i = 0; i < runs + 1; ++i) {  // the first round warms the file system up
        auto start = std::chrono::steady_clock::now();
        memofile::writeRecoveryFile(recovery, work);
        const double r = msSince(start);
        start = std::chrono::steady_clock::now();
        if (!writeBytes(floorFile, bytes)) {
            std::fprintf(stderr, "bench_recovery_write: the floor's write failed\n");
            return 1;
        }
        const double f = msSince(start);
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
            fileWorkMs.push_back(f);
        }
    }
    if (memofile::readRecoveryFile(recovery, kSlots) != work) {
        std::fprintf(stderr, "bench_recovery_write: the recovery file does not read back\n");
        return 1;
    }
    std::printf(
        "recovery write: %d slots of %.0f kB, median of %d runs; a memo save of the same "
        "texts %.1f ms\n",
        kSlots, kbPerSlot, runs, bench::median(saveMs));
    const QByteArray figure =
        QStringLiteral(
            "recovery write: 50 slots of %1 kB (floor: its UTF-8 bytes written, fsync, "
            "rename)")
            .arg(kbPerSlot)
            .toUtf8();
    bench::printRow(figure.constData(), "ms", bench::median(recoveryMs), bench::median(fileWorkMs),
                    2.0);
    return 0;
}
