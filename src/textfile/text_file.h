// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include "textfile/codec.h"
#include "textfile/file_descriptor.h"
#include "textfile/path_walk.h"

// Where a file's lines end. Windows and this program end them in CR LF;
// editors and tools on Unix in LF alone.
enum class LineEnds {
    CrLfOrCr,  // at CR LF or at a lone CR; a lone LF is an ordinary character
    Lf,        // at each LF; a CR is an ordinary character
};

// Reads a text file line by line. Lines end as `LineEnds` says, CR LF or a
// lone CR unless told otherwise; a last line without a line end is read in
// full. Only a regular file is read, and only as far as the lines asked for:
// the file is read a piece at a time, kReadSize bytes a read (less only at
// its end).
class TextFileReader {
public:
    static constexpr qsizetype kReadSize = 256 * 1024;

    // Opens `path` without waiting (a FIFO nobody writes would block the
    // open). Throws RuntimeError when the file cannot be opened, is no
    // regular file (a folder, a device, a FIFO, a socket) or holds more than
    // `mostBytes` bytes.
    TextFileReader(const QString& path, qint64 mostBytes, const TextCodec& codec = cp932Codec());
    // The same reading over bytes already in memory.
    static TextFileReader fromBytes(QByteArray bytes, const TextCodec& codec = cp932Codec(),
                                    LineEnds ends = LineEnds::CrLfOrCr);

    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // The next line without its line end. Throws PastEndOfFile when nothing
    // of the file is left, another RuntimeError when reading fails or the
    // file turns out to hold more than `mostBytes` bytes.
    QString readLine();
    // May read on to find out.
    bool atEnd();
    // The user the file belongs to; for bytes in memory, this process's user.
    uid_t fileOwner() const { return owner_; }

    // Everything not yet read, decoded, line ends included.
    QString readRest();
    // The next `count` lines as they stand in the file, line ends included
    // (fewer at the file's end); only the piece that holds their end is read
    // beyond them. Throws RuntimeError when reading fails, as readLine.
    QByteArray readLineBytes(qsizetype count, LineEnds ends = LineEnds::CrLfOrCr);
    // Lf when what is left of the file holds no CR byte (a file of Unix line
    // ends, or one with no line end at all), else CrLfOrCr. Reads on until it
    // finds a CR or the file's end, and takes nothing of what it read.
    // Throws RuntimeError when reading fails, as readLine.
    LineEnds lineEndsOfRest();

private:
    struct FromBytes {};
    TextFileReader(QByteArray bytes, const TextCodec& codec, LineEnds ends, FromBytes);

    char lineEnd() const { return ends_ == LineEnds::Lf ? '\n' : '\r'; }

    // Appends the next piece of the file to the buffer; false at its end.
    bool readMore();

    QString path_;
    FileDescriptor file_;
    qint64 mostBytes_ = 0;
    uid_t owner_ = ::geteuid();
    qint64 bytesRead_ = 0;
    bool atFileEnd_ = false;
    QByteArray buffer_;  // what has been read and not yet consumed starts at pos_
    qsizetype pos_ = 0;
    const TextCodec& codec_;
    LineEnds ends_ = LineEnds::CrLfOrCr;
};

// Writes a text file line by line into a temporary file beside the target,
// which replaces the target only on commit(): a failure at any point leaves
// the old file as it was and no temporary file behind. A replaced file keeps
// its owner, group and permissions; symbolic links are followed as
// walkPath says. A temporary file of this naming that a save which never
// ended (a killed program) left beside the target goes when the next writer
// of that target is made.
class TextFileWriter {
public:
    // Who may read the file once written: as the file it replaces allowed (a
    // new file as the user's umask gives), or its owner alone, whatever the
    // file before allowed.
    enum class Access { AsBefore, OwnerOnly };

    // Throws RuntimeError when the file cannot be created.
    explicit TextFileWriter(const QString& path, const TextCodec& codec = cp932Codec(),
                            Access access = Access::AsBefore);
    // Without a commit, the temporary file is removed.
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // The line's text followed by CR LF. Throws RuntimeError.
    void writeLine(QStringView text);
    // Lines already in the file's bytes, each followed by CR LF, in a few
    // calls to the system. Throws RuntimeError.
    void writeEncodedLines(const QList<QByteArray>& lines);
    // Each line's text followed by CR LF, the same bytes as writeLine for
    // each; long lines and many are encoded on several threads at once.
    // Throws RuntimeError, or std::bad_alloc when a line's bytes do not fit
    // in memory.
    void writeLines(const QList<QStringView>& lines);
    // Flushes to the disk, gives the file the old one's owner and
    // permissions and renames it over the target, then flushes the folder,
    // so that the rename outlives a power cut too. Throws RuntimeError.
    void commit();

private:
    void writeAll(const char* data, qsizetype size);
    // Has the system start putting the bytes written since the last start
    // on the disk, without waiting for them.
    void startWriteback();

    QString path_;
    WalkedPath target_;
    QByteArray tempName_;  // in target_'s folder; empty once renamed or removed
    FileDescriptor file_;
    const TextCodec& codec_;
    Access access_;
    qint64 written_ = 0;        // bytes written so far
    qint64 writebackFrom_ = 0;  // the first byte the system was not told to write back
};
