// Load and save of a 50-slot memo file against the bare code page 932
// conversion of the same bytes, at two sizes to show how the time scales.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/bench/bench_memofile [MB per slot, small] [MB per slot, large]
//
// Defaults: 1 and 4.5 MB per slot, files of about 52 and 235 MB: the large
// one stays below the 256 MB a memo file may hold. Each figure is the median
// of 5 runs.
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_stats.h"
#include "bench_text.h"
#include "bench_toolkit.h"
#include "memofile/memo_commands.h"
#include "textfile/codec.h"

namespace {

constexpr int kRuns = 5;
constexpr int kSlots = 50;
using bench::kMb;

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

struct Figures {
    double fileMb, loadMs, decodeMs, saveMs, encodeMs;
};

// One size of memo file: its window state, its file, and the times of each run.
class Case {
public:
    Case(double mbPerSlot, const QString& file) {
        tk_.fileName = file;
        for (int i = 0; i < kSlots; ++i)
            slots_.SlotText[i] = bench::mixedText(qsizetype(mbPerSlot * kMb), quint32(i + 1));
        for (int k = 0; k < kColumnCount; ++k) tk_.columns[k] = slots_.SlotText[k];
        first_ = slots_.SlotText[0];
    }

    void save() {
        const auto start = std::chrono::steady_clock::now();
        memofile::saveToChosenFile(slots_, kSlots - 1, tk_.fileName, tk_);
        save_.push_back(msSince(start));
        if (!tk_.warnings.isEmpty())
            fail("the save failed");
        QFile file(tk_.fileName);
        if (!file.open(QIODevice::ReadOnly))
            fail("the saved file cannot be read");
        bytes_ = file.readAll();
    }
    void load() {
        const auto start = std::chrono::steady_clock::now();
        memofile::loadChosenFile(slots_, kSlots - 1, tk_.fileName, tk_);
        load_.push_back(msSince(start));
        if (slots_.SlotText[0] != first_ || tk_.columns[0] != first_)
            fail("the load did not give the slots back");
    }
    // The bare conversions of the file's bytes, both ways.
    void convert() {
        const TextCodec& codec = cp932Codec();
        auto start = std::chrono::steady_clock::now();
        const QString text = codec.decode(bytes_);
        decode_.push_back(msSince(start));
        start = std::chrono::steady_clock::now();
        const QByteArray bytes = codec.encode(text);
        encode_.push_back(msSince(start));
        if (bytes != bytes_)
            fail("the conversion does not give the bytes back");
    }

    Figures figures() const {
        return {double(bytes_.size()) / kMb, median(load_), median(decode_), median(save_),
                median(encode_)};
    }

private:
    BenchToolkit tk_;
    store::SlotStore slots_;
    QString first_;
    QByteArray bytes_;
    std::vector<double> load_, decode_, save_, encode_;
};

void print(const char* label, const Figures& f) {
    const auto perMb = [&](double ms) { return ms / f.fileMb; };
    std::printf(
        "%-6s %7.1f MB | load %7.1f ms (%5.2f ms/MB), decode %7.1f ms (%5.2f ms/MB), "
        "ratio %.2f | save %7.1f ms (%5.2f ms/MB), encode %7.1f ms (%5.2f ms/MB), "
        "ratio %.2f\n",
        label, f.fileMb, f.loadMs, perMb(f.loadMs), f.decodeMs, perMb(f.decodeMs),
        f.loadMs / f.decodeMs, f.saveMs, perMb(f.saveMs), f.encodeMs, perMb(f.encodeMs),
        f.saveMs / f.encodeMs);
}

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    const double small = argc > 1 ? std::atof(argv[1]) : 1.0;
    const double large = argc > 2 ? std::atof(argv[2]) : 4.5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::printf("memo file: %d slots, median of %d runs, the two sizes taking turns\n", kSlots,
                kRuns);
    Case smallCase(small, dir.filePath(QStringLiteral("small.txt")));
    Case largeCase(large, dir.filePath(QStringLiteral("large.txt")));
    // Taking turns spreads the machine's own swings over both sizes alike.
    for (int run = 0; run < kRuns; ++run) {
        for (Case* c : {&smallCase, &largeCase}) {
            c->save();
            c->convert();
            c->load();
        }
    }
    const Figures a = smallCase.figures();
    const Figures b = largeCase.figures();
    print("small", a);
    print("large", b);

    const double data = b.fileMb / a.fileMb;
    const double loadScale = b.loadMs / a.loadMs;
    const double saveScale = b.saveMs / a.saveMs;
    std::printf(
        "ratio to the bare conversion (goal <= 3): load %.2f / %.2f, save %.2f / %.2f: %s\n",
        a.loadMs / a.decodeMs, b.loadMs / b.decodeMs, a.saveMs / a.encodeMs, b.saveMs / b.encodeMs,
        verdict(std::max({a.loadMs / a.decodeMs, b.loadMs / b.decodeMs, a.saveMs / a.encodeMs,
                          b.saveMs / b.encodeMs}) <= 3));
    std::printf("%.1fx the data (goal <= %.1fx the time): load %.2fx, save %.2fx: %s\n", data,
                data * 1.2, loadScale, saveScale,
                verdict(std::max(loadScale, saveScale) <= data * 1.2));
    // The floor: how the bare conversion itself scales on this machine.
    std::printf("%.1fx the data, bare conversion: decode %.2fx, encode %.2fx\n", data,
                b.decodeMs / a.decodeMs, b.encodeMs / a.encodeMs);

    // The rows of scripts/bench.sh's table; the growth rows compare the
    // large file's time with the small one's scaled by the data.
    const auto figure = [](const char* what, double mb) {
        return QStringLiteral("memo file: %1, %2 MB")
            .arg(QLatin1StringView(what))
            .arg(mb, 0, 'f', 0)
            .toUtf8();
    };
    bench::printRow(figure("load", a.fileMb).constData(), "ms", a.loadMs, a.decodeMs, 3);
    bench::printRow(figure("save", a.fileMb).constData(), "ms", a.saveMs, a.encodeMs, 3);
    bench::printRow(figure("load time growth", b.fileMb).constData(), "ms", b.loadMs,
                    a.loadMs * data, 1.2);
    bench::printRow(figure("save time growth", b.fileMb).constData(), "ms", b.saveMs,
                    a.saveMs * data, 1.2);
    return 0;
}
