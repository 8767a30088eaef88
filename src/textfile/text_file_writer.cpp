// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <vector>

#include "core/runtime_error.h"
#include "core/worker_threads.h"
#include "textfile/text_file.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// Names of the temporary file tried before giving up.
constexpr int kNameTries = 100;
// So much of the target's name goes into the temporary file's name, which
// must stay within the 255 bytes a name may have.
constexpr qsizetype kNameStemBytes = 200;
// A temporary file is named ".<target>.norbea-" and seven base-36 digits of
// a random 32-bit number (36^7 > 2^32): a name no other program or person
// gives a file by chance, so that one left by a save that never ended can be
// told from anyone else's.
constexpr char kTemporaryMark[] = ".norbea-";
constexpr qsizetype kRandomDigits = 7;

QByteArray temporaryStem(const QByteArray& target) {
    return '.' + target.left(kNameStemBytes) + kTemporaryMark;
}

QByteArray temporaryName(const QByteArray& stem, quint32 random) {
    return stem + QByteArray::number(random, 36).rightJustified(kRandomDigits, '0');
}

bool isTemporaryName(const QByteArray& name, const QByteArray& stem) {
    if (name.size() != stem.size() + kRandomDigits || !name.startsWith(stem))
        return false;
    const QByteArray digits = name.sliced(stem.size());
    for (const char c : digits)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    bool ok = false;
    return digits.toULongLong(&ok, 36) <= 0xFFFFFFFFu && ok;
}

// Removes what a save of the same target left when it never ended (the
// program was killed, the machine went down): only a regular file of this
// user's own with exactly such a name, looked at without following a link,
// and never one that a save running now is writing (each holds a lock on its
// temporary file until the rename). Whatever cannot be looked at stays.
void removeLeftTemporaries(const FileDescriptor& folder, const QByteArray& stem) {
    QList<QByteArray> names;
    const int listed = ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;  // a folder this user may write in but not read
    DIR* const listing = ::fdopendir(listed);
    if (!listing) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(listing))
        if (isTemporaryName(QByteArray(entry->d_name), stem))
            names << QByteArray(entry->d_name);
    ::closedir(listing);
    for (const QByteArray& name : names) {
        struct stat st {};
        // A device is never opened: opening some has effects of its own.
        if (::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const FileDescriptor file(
            ::openat(folder.get(), name.constData(),
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // The name must still be the file that was looked at and locked.
        struct stat named {};
        if (::fstatat(folder.get(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino)
            ::unlinkat(folder.get(), name.constData(), 0);
    }
}

RuntimeError notWritten(const QString& path, const QString& why) {
    return RuntimeError(QStringLiteral("%1: %2").arg(path, why));
}
RuntimeError notWritten(const QString& path, int error) {
    return notWritten(path, QString::fromLocal8Bit(std::strerror(error)));
}

// Lines of at least kLeastUnitsOnThreads units in all (a tenth of a
// millisecond of encoding and more) are encoded in pieces side by side on
// the worker threads; fewer are encoded here, quicker than handing them out.
// A piece holds kLeastPieceUnits to kMostPieceUnits units, so that handing it
// out costs little beside it and the bytes encoded ahead of the writing stay
// within a few megabytes a thread.
constexpr qsizetype kLeastUnitsOnThreads = 128 * 1024;
// A replaced file of this size and more is let go on a worker thread.
constexpr off_t kLeastBytesLetGoAside = 4 * 1024 * 1024;
constexpr qsizetype kLeastPieceUnits = 32 * 1024;
constexpr qsizetype kMostPieceUnits = 512 * 1024;
// Lines encoded here are written a megabyte or more a call.
constexpr qsizetype kLeastBytesAWrite = 1024 * 1024;
// Once so many bytes were written since, the system is told to start putting
// them on the disk: it does so while the rest is encoded and written, and the
// flush of the commit then waits only for what came last.
constexpr qint64 kWritebackBytes = 1024 * 1024;

// A part of a line, and whether the line ends with it.
struct LinePart {
    QStringView text;
    bool endsLine;
};
using Piece = std::vector<LinePart>;

// The lines cut into pieces of about `pieceUnits` units (a line end counts
// as one): whole lines together, a long line cut, each cut moved on past a
// CR or a high surrogate, after which a codec looks at the next unit.
std::vector<Piece> piecesOf(const QList<QStringView>& lines, qsizetype pieceUnits) {
    std::vector<Piece> pieces(1);
    qsizetype units = 0;  // in the last piece
    for (QStringView rest : lines) {
        for (;;) {
            const qsizetype room = pieceUnits - units;  // at least 1
            qsizetype cut = std::min(room, rest.size());
            while (cut > 0 && cut < rest.size() &&
                   (rest[cut - 1] == u'\r' || rest[cut - 1].isHighSurrogate()))
                ++cut;
            if (cut == rest.size()) {
                pieces.back().push_back({rest, true});
                units += rest.size() + 1;
                break;
            }
            if (cut > 0)
                pieces.back().push_back({rest.first(cut), false});
            rest = rest.sliced(cut);
            pieces.emplace_back();
            units = 0;
        }
        if (units >= pieceUnits) {
            pieces.emplace_back();
            units = 0;
        }
    }
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

// The permissions a replaced file keeps: set-user-ID and set-group-ID are
// left out, as the kernel does when anyone but the owner writes a file.
constexpr mode_t kKeptModeBits = S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX;

}  // namespace

// The new file is made beside the target, in the folder the target was found
// in, and renamed over it: a rename replaces the name itself, so a link that
// someone puts at the name meanwhile is replaced, never followed. The file is
// made with no rights for others while it is written when it is to replace
// one; a new file gets what the user's umask gives.
TextFileWriter::TextFileWriter(const QString& path, const TextCodec& codec, Access access)
    : path_(path), target_(walkPath(path)), codec_(codec), access_(access) {
    if (target_.existing) {
        if (!S_ISREG(target_.existing->st_mode))
            throw notWritten(path, QStringLiteral("not a regular file"));
        // The rights the program runs with, not the real user's (access()
        // would let root write everything).
        if (::faccessat(target_.folder.get(), target_.name.constData(), W_OK,
                        AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            throw notWritten(path, errno);
    }
    const mode_t createMode =
        target_.existing || access == Access::OwnerOnly ? S_IRUSR | S_IWUSR : 0666;
    const QByteArray stem = temporaryStem(target_.name);
    removeLeftTemporaries(target_.folder, stem);
    for (int i = 0; i < kNameTries && !file_; ++i) {
        const QByteArray name = temporaryName(stem, QRandomGenerator::global()->generate());
        file_ = FileDescriptor(::openat(target_.folder.get(), name.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode));
        if (file_)
            tempName_ = name;
        else if (errno != EEXIST)
            throw notWritten(path, errno);
    }
    if (!file_)
        throw notWritten(path, EEXIST);
    // Tells another save of the same file that this one is alive. A file
    // system without locks only keeps the file from being taken for a left one.
    ::flock(file_.get(), LOCK_EX | LOCK_NB);
}

TextFileWriter::~TextFileWriter() {
    file_.reset();
    if (!tempName_.isEmpty())
        ::unlinkat(target_.folder.get(), tempName_.constData(), 0);
}

void TextFileWriter::writeAll(const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(file_.get(), data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw notWritten(path_, n < 0 ? errno : ENOSPC);
        data += n;
        size -= n;
        written_ += n;
    }
    if (written_ - writebackFrom_ >= kWritebackBytes)
        startWriteback();
}

// Only a start: the commit's fsync still waits for every byte and reports
// what went wrong on the way, so a failure here is one to report all the
// same. A file system that cannot be told so (EINVAL, ENOSYS) simply writes
// later.
void TextFileWriter::startWriteback() {
    if (::sync_file_range(file_.get(), writebackFrom_, written_ - writebackFrom_,
                          SYNC_FILE_RANGE_WRITE) != 0 &&
        errno != EINVAL && errno != ENOSYS && errno != ESPIPE)
        throw notWritten(path_, errno);
    writebackFrom_ = written_;
}

void TextFileWriter::writeLine(QStringView text) {
    writeLines({text});
}

// Many lines, or long ones, are encoded in pieces on the worker threads,
// as many pieces at a time as there are workers, each piece written here as
// soon as it and those before it are ready: the encoding of the pieces after
// it goes on while it is written, and a piece no worker has started yet is
// encoded here. Each piece is encoded with its line ends into one of as many
// buffers as pieces run at a time, used again once written: the memory for
// the bytes is allocated, and its pages made by the system, once a save and
// not once a piece. A failure, here or in a piece, waits for the pieces
// still being encoded before it leaves, so that none writes into a buffer gone.
void TextFileWriter::writeLines(const QList<QStringView>& lines) {
    qsizetype units = 0;
    for (QStringView line : lines) units += line.size() + 1;
    const auto workers = qsizetype(workers::count());
    if (workers == 0 || units < kLeastUnitsOnThreads) {
        QByteArray bytes;
        for (QStringView line : lines) {
            codec_.encodeAppend(line, bytes);
            bytes.append(kLineEnd, 2);
            if (bytes.size() >= kLeastBytesAWrite) {
                writeAll(bytes.constData(), bytes.size());
                bytes.truncate(0);
            }
        }
        writeAll(bytes.constData(), bytes.size());
        return;
    }
    const std::vector<Piece> pieces =
        piecesOf(lines, std::clamp(units / workers + 1, kLeastPieceUnits, kMostPieceUnits));
    // Piece n is encoded into buffers[n % buffers.size()]: the pieces under
    // way are never more than that many after each other.
    std::vector<QByteArray> buffers(std::min(pieces.size(), std::size_t(workers)));
    workers::Pieces encoding(pieces.size(), [&](std::size_t n) {
        QByteArray& bytes = buffers[n % buffers.size()];
        bytes.truncate(0);
        for (const LinePart& part : pieces[n]) {
            codec_.encodeAppend(part.text, bytes);
            if (part.endsLine)
                bytes.append(kLineEnd, 2);
        }
    });
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        encoding.handOut(i + buffers.size());
        encoding.await(i);
        const QByteArray& bytes = buffers[i % buffers.size()];
        writeAll(bytes.constData(), bytes.size());
    }
}

// Many lines a call, each followed by its line end, none copied: a call
// takes up to kWritebackBytes, a long line in parts, so that the disk starts
// on the first megabytes while the rest are written. What a short write
// leaves is written on from where it stopped.
void TextFileWriter::writeEncodedLines(const QList<QByteArray>& lines) {
    constexpr std::size_t kMostPieces = 1024;  // within IOV_MAX
    std::vector<iovec> pieces;
    qint64 bytes = 0;  // in `pieces`
    const auto writePieces = [&] {
        iovec* next = pieces.data();
        iovec* const end = next + pieces.size();
        while (next != end) {
            const ssize_t n = ::writev(file_.get(), next, int(end - next));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw notWritten(path_, n < 0 ? errno : ENOSPC);
            written_ += n;
            size_t left = size_t(n);
            while (next != end && left >= next->iov_len) left -= (next++)->iov_len;
            if (next != end) {
                next->iov_base = static_cast<char*>(next->iov_base) + left;
                next->iov_len -= left;
            }
        }
        pieces.clear();
        bytes = 0;
        if (written_ - writebackFrom_ >= kWritebackBytes)
            startWriteback();
    };
    const auto add = [&](const char* data, qint64 size) {
        while (size > 0) {
            const qint64 part = std::min(size, kWritebackBytes - bytes);
            pieces.push_back({const_cast<char*>(data), size_t(part)});
            data += part;
            size -= part;
            bytes += part;
            if (bytes == kWritebackBytes || pieces.size() == kMostPieces)
                writePieces();
        }
    };
    for (const QByteArray& line : lines) {
        add(line.constData(), line.size());
        add(kLineEnd, 2);
    }
    writePieces();
}

// The owner is given last, just before the rename: until then the file is
// the program's own, so that a failure can still remove it. When the owner
// cannot be given (only root may give a file away), the old file stays.
void TextFileWriter::commit() {
    if (::fsync(file_.get()) != 0 && errno != EINVAL)
        throw notWritten(path_, errno);
    if (const auto& old = target_.existing) {
        const mode_t mode =
            access_ == Access::OwnerOnly ? S_IRUSR | S_IWUSR : old->st_mode & kKeptModeBits;
        if (::fchmod(file_.get(), mode) != 0)
            throw notWritten(path_, errno);
        struct stat made {};
        if (::fstat(file_.get(), &made) != 0)
            throw notWritten(path_, errno);
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(file_.get(), old->st_uid, old->st_gid) != 0)
            throw notWritten(path_, QStringLiteral("cannot keep the file's owner: %1")
                                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The lock lives on in a copy of the descriptor until the rename.
    const FileDescriptor lockUntilRenamed(::dup(file_.get()));
    if (!file_.close())
        throw notWritten(path_, errno);
    // A large file replaced is held over the rename, so that its blocks are
    // freed (and its pages in memory dropped) when the hold goes, on a worker
    // thread while the folder is flushed, rather than inside the rename.
    // Both have ended when the commit returns. A small one is freed at once,
    // quicker than a thread could be woken for it.
    auto replaced = std::make_shared<FileDescriptor>();
    if (target_.existing && target_.existing->st_size >= kLeastBytesLetGoAside)
        *replaced = FileDescriptor(::openat(target_.folder.get(), target_.name.constData(),
                                            O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (::renameat(target_.folder.get(), tempName_.constData(), target_.folder.get(),
                   target_.name.constData()) != 0)
        throw notWritten(path_, errno);
    tempName_.clear();
    std::future<void> letGo;
    if (*replaced)
        letGo = workers::run([replaced] { replaced->reset(); });
    // The file is in place whatever the folder's flush says; a folder that
    // cannot be flushed (some file systems) keeps the rename as they do.
    const FileDescriptor folder(
        ::openat(target_.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        ::fsync(folder.get());
    if (letGo.valid())
        letGo.wait();
}
