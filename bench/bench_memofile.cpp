// SPDX-License-Identifier: MIT
// Load and save of a 50-slot memo file, each against its floor measured in
// the same run:
// - the save against the file work alone: the same bytes, already encoded,
//   written line by line with each CR LF, fsync and the rename over the old
//   file, once without and once with the fsync of the folder after the
//   rename that a save does for the rename to outlive a power cut; and
//   against bare glibc iconv converting the same text from UTF-16 to code
//   page 932 line by line before that same file work;
// - the load against the file read whole and each line converted by iconv
//   into a string of its own;
// - the conversions alone, each line into a buffer of its own: on mixed
//   Japanese and ASCII against iconv, and on an ASCII-only memo against
//   memcpy of the line's bytes into a buffer of its own.
//
//   cmake --preset bench && cmake --build --preset bench
//   build/bench/bench/bench_memofile [MB ...]
//
// Default sizes: 1, 10, 50 and 200 MB of mixed file (the largest below the
// 256 MB a memo file may hold) and 200 MB of ASCII, taking turns run by run,
// norbea's run and the floors' runs after each other. Each figure is the
// median of 15 runs (9 from 50 MB on, where a run takes seconds).
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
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

// The file work of a save alone: the lines' bytes as they are, each followed
// by CR LF, into a new file, flushed to the disk and renamed over `path`;
// with `flushFolder`, the folder is flushed after the rename too, as a save
// does so that the rename outlives a power cut.
void writeBytes(const QString& path, const std::vector<QByteArray>& lines, bool flushFolder) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        fail("cannot create the floor's file");
    for (const QByteArray& line : lines) {
        writeAll(fd, line.constData(), std::size_t(line.size()));
        writeAll(fd, "\r\n", 2);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.constData(), target.constData()) != 0)
        fail("cannot finish the floor's file");
    if (flushFolder) {
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0 || ::fsync(dirFd) != 0 || ::close(dirFd) != 0)
            fail("cannot flush the floor's folder");
    }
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

struct Figures {
    double fileMb, loadMs, bareLoadMs, saveMs, bareSaveMs, fileWorkMs, flushedFileWorkMs;
    double decodeMs, bareDecodeMs, encodeMs, bareEncodeMs, copyMs;
};

// One size of memo file: its window state, its files, and the times of each run.
class Case {
public:
    // Mixed Japanese and ASCII, or ASCII alone.
    Case(double fileMb, bool ascii, const QTemporaryDir& dir, int index)
        : ascii_(ascii),
          file_(dir.filePath(QStringLiteral("memo%1.txt").arg(index))),
          floorFile_(dir.filePath(QStringLiteral("floor%1.txt").arg(index))) {
        tk_.fileName = file_;
        const auto slotBytes = qsizetype(fileMb * kMb / kSlots);
        for (int i = 0; i < kSlots; ++i) {
            slots_.setText(i, ascii ? bench::asciiText(slotBytes)
                                    : bench::mixedText(slotBytes, quint32(index * 100 + i + 1)));
            slotTexts_.push_back(slots_.text(i));
            // The floor converts the lines as the file holds them.
            lines_.push_back(memofile::escapeLineBreaks(slots_.text(i)));
        }
        for (int k = 0; k < kColumnCount; ++k) tk_.columns[k] = slots_.text(k);
        // The lines as the file holds them, for the decoders and the file work.
        for (const QString& slot : slotTexts_) lineBytes_.push_back(ownEncode(slot));
    }

    bool ascii() const { return ascii_; }

    void run(Iconv& encoder, Iconv& decoder) {
        // The saves take turns at going first: each leaves the disk busy
        // with what it wrote for the next.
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
        const auto fileWork = [&] {
            const auto start = std::chrono::steady_clock::now();
            writeBytes(floorFile_, lineBytes_, false);
            fileWork_.push_back(msSince(start));
        };
        const auto flushedFileWork = [&] {
            const auto start = std::chrono::steady_clock::now();
            writeBytes(floorFile_, lineBytes_, true);
            flushedFileWork_.push_back(msSince(start));
        };
        const std::function<void()> saves[] = {save, bareSave, fileWork, flushedFileWork};
        constexpr int kSaves = sizeof saves / sizeof saves[0];
        for (int i = 0; i < kSaves; ++i) saves[(runs_ + i) % kSaves]();
        ++runs_;

        auto start = std::chrono::steady_clock::now();
        memofile::loadChosenFile(slots_, kSlots - 1, tk_.fileName, tk_);
        load_.push_back(msSince(start));
        for (int i = 0; i < kSlots; ++i)
            if (slots_.text(i) != slotTexts_[std::size_t(i)])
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
    // before the next line; and the line's bytes copied into such a buffer.
    void convert(Iconv& encoder, Iconv& decoder) {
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

        start = std::chrono::steady_clock::now();
        for (const QByteArray& line : lineBytes_) {
            QByteArray copy(line.size(), Qt::Uninitialized);
            std::memcpy(copy.data(), line.constData(), std::size_t(line.size()));
            if (copy.isEmpty() != line.isEmpty())
                fail("nothing copied");
        }
        copy_.push_back(msSince(start));
    }

    Figures figures() const {
        return {double(QFile(file_).size()) / kMb, bench::median(load_),
                bench::median(bareLoad_),          bench::median(save_),
                bench::median(bareSave_),          bench::median(fileWork_),
                bench::median(flushedFileWork_),   bench::median(decode_),
                bench::median(bareDecode_),        bench::median(encode_),
                bench::median(bareEncode_),        bench::median(copy_)};
    }

private:
    bool ascii_;
    QString file_, floorFile_;
    BenchToolkit tk_;
    store::SlotStore slots_;
    std::vector<QString> slotTexts_, lines_;
    std::vector<QByteArray> lineBytes_;
    int runs_ = 0;
    std::vector<double> load_, bareLoad_, save_, bareSave_, fileWork_, flushedFileWork_;
    std::vector<double> decode_, bareDecode_, encode_, bareEncode_, copy_;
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
        cases.push_back(std::make_unique<Case>(sizes[i], false, dir, int(i)));
    cases.push_back(std::make_unique<Case>(sizes.back(), true, dir, int(sizes.size())));
    std::printf(
        "memo file: %d slots against bare glibc iconv, memcpy and the file work alone, "
        "medians, the sizes taking turns\n",
        kSlots);
    // Taking turns spreads the machine's own swings over all sizes alike.
    for (int run = 0; run < 15; ++run)
        for (const auto& c : cases)
            if (run < 9 || c->figures().fileMb < 50)
                c->run(encoder, decoder);

    // The rows of scripts/bench.sh's table: the load below what iconv doing
    // the same work takes; the save within 1.3 times its file work alone,
    // with and without the folder's fsync; the
    // conversions of mixed text at least three times as fast as iconv's of the
    // same bytes, those of ASCII within three times a copy of the bytes.
    for (const auto& c : cases) {
        const Figures f = c->figures();
        const auto figure = [&](const char* what) {
            return QStringLiteral("memo file: %1, %2 MB%3")
                .arg(QLatin1StringView(what))
                .arg(f.fileMb, 0, 'f', f.fileMb < 10 ? 1 : 0)
                .arg(c->ascii() ? QStringLiteral(" of ASCII") : QString())
                .toUtf8();
        };
        if (c->ascii()) {
            bench::printRow(figure("decoding the lines (floor: memcpy)").constData(), "ms",
                            f.decodeMs, f.copyMs, 3.0);
            bench::printRow(figure("encoding the slots (floor: memcpy)").constData(), "ms",
                            f.encodeMs, f.copyMs, 3.0);
            continue;
        }
        bench::printRow(figure("load").constData(), "ms", f.loadMs, f.bareLoadMs, 1.0);
        bench::printRow(figure("save (floor: write, fsync, rename)").constData(), "ms", f.saveMs,
                        f.fileWorkMs, 1.3);
        bench::printRow(
            figure("save (floor: write, fsync, rename, fsync of the folder)").constData(), "ms",
            f.saveMs, f.flushedFileWorkMs, 1.3);
        bench::printRow(figure("save (floor: iconv, write, fsync, rename)").constData(), "ms",
                        f.saveMs, f.bareSaveMs, 1.0);
        bench::printRow(figure("decoding the lines").constData(), "ms", f.decodeMs, f.bareDecodeMs,
                        1.0 / 3);
        bench::printRow(figure("encoding the slots").constData(), "ms", f.encodeMs, f.bareEncodeMs,
                        1.0 / 3);
    }
    return 0;
}
