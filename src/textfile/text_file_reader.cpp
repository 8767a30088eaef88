// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/runtime_error.h"
#include "textfile/text_file.h"

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';

// A file that will not open and one whose reading fails are one failure.
RuntimeError notRead(const QString& path, const QString& why) {
    return RuntimeError(QStringLiteral("cannot read %1: %2").arg(path, why));
}
QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}
// A path that cannot be walked is a file that cannot be opened.
WalkedPath walkedForReading(const QString& path) {
    try {
        return walkPath(path);
    } catch (const RuntimeError& e) {
        throw RuntimeError(QStringLiteral("cannot read ") + e.what());
    }
}
}  // namespace

// The path is walked as a save walks it, so that every file the program can
// save it can read again, however long its path; the last name is then
// opened in its folder without following a link (one put there since the
// walk is refused). A FIFO would hold the open until someone writes to it,
// so the file is opened without waiting; once it is known to be a regular
// file, reading waits for its bytes as usual. Devices such as /dev/zero never
// end, a FIFO may never answer: neither is a regular file.
TextFileReader::TextFileReader(const QString& path, qint64 mostBytes, const TextCodec& codec)
    : path_(path), mostBytes_(mostBytes), codec_(codec) {
    if (path.isEmpty())
        throw notRead(path, QStringLiteral("no file name"));
    const WalkedPath found = walkedForReading(path);
    if (!found.existing)
        throw notRead(path, errorText(ENOENT));
    file_ = FileDescriptor(::openat(found.folder.get(), found.name.constData(),
                                    O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (!file_)
        throw notRead(path, errorText(errno));
    const int flags = ::fcntl(file_.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file_.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw notRead(path, errorText(errno));
    struct stat st {};
    if (::fstat(file_.get(), &st) != 0)
        throw notRead(path, errorText(errno));
    if (!S_ISREG(st.st_mode))
        throw notRead(path, QStringLiteral("not a regular file"));
    owner_ = st.st_uid;
    if (st.st_size > mostBytes)
        throw notRead(path, QStringLiteral("larger than %1 bytes").arg(mostBytes));
    // Room for the whole file and the read that finds its end: the buffer
    // then never moves, however long a line is. No more: a small file (the
    // settings file, a recovery file of a few notes) takes a small buffer,
    // where room for a whole read would be mapped and unmapped, and the C
    // library would keep every later block of up to that size in its heap
    // from then on. A file whose size is not told (those of /proc say 0)
    // gets room for one read.
    buffer_.reserve(qsizetype(st.st_size > 0 ? st.st_size + 1 : kReadSize));
}

TextFileReader::TextFileReader(QByteArray bytes, const TextCodec& codec, LineEnds ends, FromBytes)
    : atFileEnd_(true), buffer_(std::move(bytes)), codec_(codec), ends_(ends) {}

TextFileReader TextFileReader::fromBytes(QByteArray bytes, const TextCodec& codec, LineEnds ends) {
    return TextFileReader(std::move(bytes), codec, ends, FromBytes{});
}

// Every read asks for kReadSize bytes, less only where the buffer's room or
// the file ends, and never for more than one byte past the bound, which is
// enough to tell that the file is larger: a file that grew since it was
// opened, or one whose size its file system does not tell (the files of
// /proc), is read no further than that.
bool TextFileReader::readMore() {
    if (atFileEnd_)
        return false;
    // What was consumed goes; the rest, a part of one line, moves to the front.
    if (pos_ > 0) {
        const qsizetype rest = buffer_.size() - pos_;
        std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(rest));
        buffer_.resize(rest);
        pos_ = 0;
    }
    const qsizetype size = buffer_.size();
    qsizetype want = qsizetype(std::min<qint64>(kReadSize, mostBytes_ - bytesRead_ + 1));
    if (buffer_.capacity() == size)  // a line longer than the whole file was when opened
        buffer_.reserve(std::max(2 * size, size + want));
    want = std::min(want, buffer_.capacity() - size);
    buffer_.resize(size + want);
    ssize_t n;
    do {
        n = ::read(file_.get(), buffer_.data() + size, size_t(want));
    } while (n < 0 && errno == EINTR);
    const int error = errno;
    buffer_.resize(size + std::max<ssize_t>(n, 0));
    if (n < 0)
        throw notRead(path_, errorText(error));
    if (n == 0) {
        atFileEnd_ = true;
        file_.reset();
        return false;
    }
    bytesRead_ += n;
    if (bytesRead_ > mostBytes_)
        throw notRead(path_, QStringLiteral("larger than %1 bytes").arg(mostBytes_));
    return true;
}

bool TextFileReader::atEnd() {
    return pos_ >= buffer_.size() && !readMore();
}

QString TextFileReader::readLine() {
    // Lines are cut on the bytes: CR and LF never stand inside a double-byte
    // character. Only the bytes of this line are decoded.
    const char end = lineEnd();
    qsizetype length = -1;   // of the line, once its line end is found
    qsizetype searched = 0;  // bytes from pos_ on without one
    for (;;) {
        const char* const line = buffer_.constData() + pos_;
        const qsizetype available = buffer_.size() - pos_;
        if (const void* e = std::memchr(line + searched, end, size_t(available - searched))) {
            length = static_cast<const char*>(e) - line;
            break;
        }
        searched = available;
        if (!readMore())
            break;
    }
    if (length < 0 && searched == 0)
        throw PastEndOfFile(QStringLiteral("no line left"));
    const bool ended = length >= 0;
    if (!ended)
        length = searched;  // the last line, without a line end
    const QString text = codec_.decode(QByteArrayView(buffer_.constData() + pos_, length));
    pos_ += length;
    if (ended) {
        ++pos_;
        // The LF of a CR LF may be the first byte of the next read.
        if (end == kCr && (pos_ < buffer_.size() || readMore()) && buffer_.at(pos_) == kLf)
            ++pos_;
    }
    return text;
}

QString TextFileReader::readRest() {
    while (readMore()) {
    }
    const QString rest = codec_.decode(QByteArrayView(buffer_).sliced(pos_));
    pos_ = buffer_.size();
    return rest;
}

QByteArray TextFileReader::readLineBytes(qsizetype count, LineEnds ends) {
    const char end = ends == LineEnds::Lf ? kLf : kCr;
    qsizetype length = 0;  // of the lines found, from pos_ on (readMore moves pos_ to 0)
    for (qsizetype n = 0; n < count; ++n) {
        for (;;) {
            const char* const from = buffer_.constData() + pos_ + length;
            const qsizetype available = buffer_.size() - pos_ - length;
            if (const void* e = std::memchr(from, end, size_t(available))) {
                length += static_cast<const char*>(e) - from + 1;
                break;
            }
            length += available;
            if (!readMore())
                break;
        }
        if (end == kLf)
            continue;
        // At the file's end, or past a CR whose LF may be the next read's first byte.
        if (pos_ + length >= buffer_.size() && !readMore())
            break;
        if (buffer_.at(pos_ + length) == kLf)
            ++length;
    }
    // The buffer, which may hold the whole file, goes out without a copy;
    // what was read beyond the lines stays.
    QByteArray rest = buffer_.sliced(pos_ + length);
    buffer_.truncate(pos_ + length);
    if (pos_ > 0)
        buffer_.remove(0, pos_);
    pos_ = 0;
    return std::exchange(buffer_, std::move(rest));
}

LineEnds TextFileReader::lineEndsOfRest() {
    qsizetype searched = 0;  // bytes from pos_ on without a CR (readMore moves pos_ to 0)
    for (;;) {
        const char* const from = buffer_.constData() + pos_ + searched;
        const qsizetype available = buffer_.size() - pos_ - searched;
        if (std::memchr(from, kCr, size_t(available)))
            return LineEnds::CrLfOrCr;
        searched += available;
        if (!readMore())
            return LineEnds::Lf;
    }
}
