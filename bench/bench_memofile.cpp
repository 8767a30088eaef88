// SPDX-License-Identifier: MIT
// Load and save of a 50-slot memo file against bare glibc iconv doing the
// same work: for the save, iconv of the same text from UTF-16 to code page 932
// line by line into one buffer, each line written with its CR LF, fsync and
// the rename over the old file; for the load, the file read whole and each
// line converted by iconv into a string of its own.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/bench/bench_memofile [MB ...]
//
// Default sizes: 1, 10, 50 and 200 MB of file (the largest below the 256 MB a
// memo file may hold), taking turns run by run, norbea's run and the floor's
// run after each other. Each figure is the median of 15 runs (9 from 50 MB
// on, where a run takes seconds).
// A line beside each save compares it with norbea's own conversion of the
// slots followed by the same write, fsync and rename: what the save adds to
// the conversion itself.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "bench_stats.h"
#include "bench_text.h"
#include "bench_toolkit.h"
#include "memofile/line_break_escape.h"
#include "memofile/memo_commands.h"
#include "textfile/codec.h"
#if __has_include("memofile/memo_line_codec.h")
#include "bench_clock.h"
#include "memofile/memo_line_codec.h"
#define BENCH_HAS_MEMO_LINE_CODEC 1
#endif

namespace {

using bench::msSince;

constexpr int kSlots = 50;
using bench::kMb;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            fail("no iconv conversion");
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // Converts all of [in, in + size) to `out`; gives the bytes written.
    std::size_t convert(const char* in, std::size_t size, char* out, std::size_t room) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inCursor = const_cast<char*>(in);
        char* outCursor = out;
        if (iconv(cd_, &inCursor, &size, &outCursor, &room) == static_cast<std::size_t>(-1))
            fail("iconv refused the benchmark's text");
        return std::size_t(outCursor - out);
    }

private:
    iconv_t cd_;
};

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            fail("write failed");
        data += n;
        size -= std::size_t(n);
    }
}

// The slots' lines, converted by `convert` into the buffer it is given (room
// for two bytes a UTF-16 unit), written to a new file with CR LF after each,
// flushed to the disk and renamed over `path`.
void writeFile(const QString& path, const std::vector<QString>& lines,
               const std::function<std::size_t(const QString&, char*, std::size_t)>& convert) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("cannot create the floor's file");
    std::unique_ptr<char[]> buffer;
    std::size_t room = 0;
    for (const QString& line : lines) {
        const std::size_t need = 2 * std::size_t(line.size());
        if (need > room) {
            room = need;
            buffer.reset(new char[room]);
        }
        writeAll(fd, buffer.get(), convert(line, buffer.get(), room));
        writeAll(fd, "\r\n", 2);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0)
        fail("cannot finish the floor's file");
}

// The floor's load: the whole file read, each line up to its CR converted.
std::vector<QString> bareLoad(const QString& path, Iconv& decoder) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        fail("cannot open the floor's file");
    const std::size_t size = std::size_t(st.st_size);
    std::unique_ptr<char[]> bytes(new char[size]);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::read(fd, bytes.get() + done, size - done);
        if (n <= 0)
            fail("cannot read the floor's file");
        done += std::size_t(n);
    }
    ::close(fd);
    std::vector<QString> lines;
    lines.reserve(kSlots);
    const char* p = bytes.get();
    const char* const end = p + size;
    while (p < end && lines.size() < std::size_t(kSlots)) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', std::size_t(end - p)));
        if (!cr)
            cr = end;
        QString line(cr - p, Qt::Uninitialized);
        const std::size_t written =
            decoder.convert(p, std::size_t(cr - p), reinterpret_cast<char*>(line.data()),
                            std::size_t(line.size()) * 2);
        line.truncate(qsizetype(written / 2));
        lines.push_back(std::move(line));
        p = cr + 2;
    }
    return lines;
}

// norbea's own conversion of a slot's text into its file line, escape included.
// norbea's codec of the memo lines, escape included.
QByteArray ownEncode(const QString& slot) {
#ifdef BENCH_HAS_MEMO_LINE_CODEC
    return memofile::memoLineCodec().encode(slot);
#else
    return cp932Codec().encode(memofile::escapeLineBreaks(slot));
#endif
}
QString ownDecode(QByteArrayView line) {
#ifdef BENCH_HAS_MEMO_LINE_CODEC
    return memofile::memoLineCodec().decode(line);
#else
    return memofile::restoreLineBreaks(cp932Codec().decode(line));
#endif
}

std::size_t ownConversion(const QString& slot, char* out, std::size_t room) {
    const QByteArray bytes = ownEncode(slot);
    if (std::size_t(bytes.size()) > room)
        fail("a line longer than two bytes a unit");
    std::memcpy(out, bytes.constData(), std::size_t(bytes.size()));
    return std::size_t(bytes.size());
}

struct Figures {
    double fileMb, loadMs, bareLoadMs, saveMs, bareSaveMs, ownSaveMs;
    double decodeMs, bareDecodeMs, encodeMs, bareEncodeMs;
};

// One size of memo file: its window state, its files, and the times of each run.
class Case {
public:
    Case(double fileMb, const QTemporaryDir& dir, int index)
        : file_(dir.filePath(QStringLiteral("memo%1.txt").arg(index))),
          floorFile_(dir.filePath(QStringLiteral("floor%1.txt").arg(index))) {
        tk_.fileName = file_;
        const auto slotBytes = qsizetype(fileMb * kMb / kSlots);
        for (int i = 0; i < kSlots; ++i) {
            slots_.SlotText[i] = bench::mixedText(slotBytes, quint32(index * 100 + i + 1));
            slotTexts_.push_back(slots_.SlotText[i]);
            // The floor converts the lines as the file holds them.
            lines_.push_back(memofile::escapeLineBreaks(slots_.SlotText[i]));
        }
        for (int k = 0; k < kColumnCount; ++k) tk_.columns[k] = slots_.SlotText[k];
    }

    void run(Iconv& encoder, Iconv& decoder) {
        // The three saves take turns at going first: each leaves the disk
        // busy with what it wrote for the next.
        const auto save = [&] {
            const auto start = std::chrono::steady_clock::now();
            memofile::saveToChosenFile(slots_, kSlots - 1, tk_.fileName, tk_);
            save_.push_back(msSince(start));
            if (!tk_.warnings.isEmpty())
                fail("the save failed");
        };
        const auto bareSave = [&] {
            const auto start = std::chrono::steady_clock::now();
            writeFile(floorFile_, lines_, [&](const QString& line, char* out, std::size_t room) {
                return encoder.convert(reinterpret_cast<const char*>(line.utf16()),
                                       std::size_t(line.size()) * 2, out, room);
            });
            bareSave_.push_back(msSince(start));
        };
        const auto ownSave = [&] {
            const auto start = std::chrono::steady_clock::now();
            writeFile(floorFile_, slotTexts_, ownConversion);
            ownSave_.push_back(msSince(start));
        };
        const std::function<void()> saves[] = {save, bareSave, ownSave};
        for (int i = 0; i < 3; ++i) saves[(runs_ + i) % 3]();
        ++runs_;

        auto start = std::chrono::steady_clock::now();
        memofile::loadChosenFile(slots_, kSlots - 1, tk_.fileName, tk_);
        load_.push_back(msSince(start));
        for (int i = 0; i < kSlots; ++i)
            if (slots_.SlotText[i] != slotTexts_[std::size_t(i)])
                fail("the load did not give the slots back");

        start = std::chrono::steady_clock::now();
        const std::vector<QString> lines = bareLoad(floorFile_, decoder);
        bareLoad_.push_back(msSince(start));
        if (lines != lines_)
            fail("the floor's load did not give the lines back");
        convert(encoder, decoder);
    }

    // The conversions alone, each line's text and bytes, both ways: norbea's
    // codec and iconv, each into a buffer of its own for each line, dropped
    // before the next line.
    void convert(Iconv& encoder, Iconv& decoder) {
        if (lineBytes_.empty())  // the lines as the file holds them, for both decoders
            for (const QString& slot : slotTexts_) lineBytes_.push_back(ownEncode(slot));
        auto start = std::chrono::steady_clock::now();
        for (const QString& slot : slotTexts_)
            if (ownEncode(slot).isEmpty() && !slot.isEmpty())
                fail("nothing encoded");
        encode_.push_back(msSince(start));

        start = std::chrono::steady_clock::now();
        for (const QString& line : lines_) {
            std::unique_ptr<char[]> out(new char[2 * std::size_t(line.size())]);
            encoder.convert(reinterpret_cast<const char*>(line.utf16()),
                            std::size_t(line.size()) * 2, out.get(), 2 * std::size_t(line.size()));
        }
        bareEncode_.push_back(msSince(start));

        start = std::chrono::steady_clock::now();
        for (const QByteArray& line : lineBytes_)
            if (ownDecode(line).isEmpty() && !line.isEmpty())
                fail("nothing decoded");
        decode_.push_back(msSince(start));

        start = std::chrono::steady_clock::now();
        for (const QByteArray& line : lineBytes_) {
            QString text(line.size(), Qt::Uninitialized);
            decoder.convert(line.constData(), std::size_t(line.size()),
                            reinterpret_cast<char*>(text.data()), std::size_t(line.size()) * 2);
        }
        bareDecode_.push_back(msSince(start));
    }

    Figures figures() const {
        return {double(QFile(file_).size()) / kMb,
                bench::median(load_),
                bench::median(bareLoad_),
                bench::median(save_),
                bench::median(bareSave_),
                bench::median(ownSave_),
                bench::median(decode_),
                bench::median(bareDecode_),
                bench::median(encode_),
                bench::median(bareEncode_)};
    }

private:
    QString file_, floorFile_;
    BenchToolkit tk_;
    store::SlotStore slots_;
    std::vector<QString> slotTexts_, lines_;
    std::vector<QByteArray> lineBytes_;
    int runs_ = 0;
    std::vector<double> load_, bareLoad_, save_, bareSave_, ownSave_;
    std::vector<double> decode_, bareDecode_, encode_, bareEncode_;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<double> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atof(argv[i]));
    if (sizes.empty())
        sizes = {1, 10, 50, 200};
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    Iconv encoder("CP932", "UTF-16LE");
    Iconv decoder("UTF-16LE", "CP932");
    std::vector<std::unique_ptr<Case>> cases;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        cases.push_back(std::make_unique<Case>(sizes[i], dir, int(i)));
    std::printf("memo file: %d slots against bare glibc iconv, medians, the sizes taking turns\n",
                kSlots);
    // Taking turns spreads the machine's own swings over all sizes alike.
    for (int run = 0; run < 15; ++run)
        for (std::size_t i = 0; i < cases.size(); ++i)
            if (run < 9 || sizes[i] < 50)
                cases[i]->run(encoder, decoder);

    bool met = true;
    for (const auto& c : cases) {
        const Figures f = c->figures();
        std::printf(
            "%6.1f MB: save %7.1f ms, its own conversion + write + fsync + rename %7.1f ms: "
            "%.2f (goal <= 1.10): %s\n",
            f.fileMb, f.saveMs, f.ownSaveMs, f.saveMs / f.ownSaveMs,
            f.saveMs / f.ownSaveMs <= 1.10 ? "met" : "MISSED");
        met = met && f.saveMs / f.ownSaveMs <= 1.10;
    }
    // The rows of scripts/bench.sh's table: the conversions at least twice
    // as fast as iconv's of the same bytes; the load and the save, file work
    // included, below what iconv doing the same work takes.
    for (const auto& c : cases) {
        const Figures f = c->figures();
        const auto figure = [&](const char* what) {
            return QStringLiteral("memo file: %1, %2 MB")
                .arg(QLatin1StringView(what))
                .arg(f.fileMb, 0, 'f', f.fileMb < 10 ? 1 : 0)
                .toUtf8();
        };
        bench::printRow(figure("load").constData(), "ms", f.loadMs, f.bareLoadMs, 1.0);
        bench::printRow(figure("save").constData(), "ms", f.saveMs, f.bareSaveMs, 1.0);
        bench::printRow(figure("decoding the lines").constData(), "ms", f.decodeMs, f.bareDecodeMs,
                        0.5);
        bench::printRow(figure("encoding the slots").constData(), "ms", f.encodeMs, f.bareEncodeMs,
                        0.5);
    }
    (void)met;  // scripts/bench.sh judges the rows
    return 0;
}
