// SPDX-License-Identifier: MIT
// Load of a 50-slot memo file saved in UTF-8 against Qt's bare UTF-8 decoding
// of the same bytes, and the check that decides a file's encoding against
// the same decoding.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/bench/bench_utf8_memo [MB per slot]
//
// Default: 1 MB of code page 932 text per slot, a file of about 70 MB in
// UTF-8. Each figure is the median of 5 runs.
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_clock.h"
#include "bench_stats.h"
#include "bench_text.h"
#include "bench_toolkit.h"
#include "memofile/line_break_escape.h"
#include "memofile/memo_commands.h"
#include "memofile/memo_encoding.h"

namespace {

using bench::msSince;

constexpr int kRuns = 5;
constexpr int kSlots = 50;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const double mbPerSlot = argc > 1 ? std::atof(argv[1]) : 1.0;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    BenchToolkit tk;
    tk.fileName = dir.filePath(QStringLiteral("utf8.txt"));
    store::SlotStore slotStore;
    std::vector<QString> texts;
    QByteArray bytes;
    for (int i = 0; i < kSlots; ++i) {
        texts.push_back(bench::mixedText(qsizetype(mbPerSlot * bench::kMb), quint32(i + 1)));
        bytes += memofile::escapeLineBreaks(texts.back()).toUtf8() + "\r\n";
    }
    QFile file(tk.fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write the memo file");
    file.close();
    if (memoEncodingOf(bytes) != MemoEncoding::Utf8)
        fail("the file is not taken for UTF-8");

    std::vector<double> load, check, decode;
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < kSlots; ++i) slotStore.setText(i, QString());
        auto start = std::chrono::steady_clock::now();
        memofile::loadChosenFile(slotStore, kSlots - 1, tk.fileName, tk);
        load.push_back(msSince(start));
        if (!tk.warnings.isEmpty() || slotStore.text(kSlots - 1) != texts.back())
            fail("the load did not give the slots back");

        start = std::chrono::steady_clock::now();
        const bool valid = isValidUtf8(bytes);
        check.push_back(msSince(start));
        if (!valid)
            fail("the check finds the file invalid");

        start = std::chrono::steady_clock::now();
        const QString text = QString::fromUtf8(bytes);
        decode.push_back(msSince(start));
        if (text.size() < bytes.size() / 3)
            fail("the decoding gave too little");
    }
    const double mb = double(bytes.size()) / bench::kMb;
    const auto figure = [mb](const char* what) {
        return QStringLiteral("UTF-8 memo file: %1, %2 MB")
            .arg(QLatin1StringView(what))
            .arg(mb, 0, 'f', 0)
            .toUtf8();
    };
    std::printf("UTF-8 memo file: %d slots, %.1f MB, median of %d runs\n", kSlots, mb, kRuns);
    bench::printRow(figure("load").constData(), "ms", bench::median(load), bench::median(decode),
                    3);
    bench::printRow(figure("encoding check").constData(), "ms", bench::median(check),
                    bench::median(decode), 1);
    return 0;
}
