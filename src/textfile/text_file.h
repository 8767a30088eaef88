#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringView>

#include "textfile/codec.h"

// Reads a text file line by line. Lines end at CR LF or at a lone CR; a lone
// LF is an ordinary character; a last line without a line end is read in full.
class TextFileReader {
public:
    // Throws RuntimeError(FileNotFound) when the file cannot be opened or read.
    explicit TextFileReader(const QString& path, const TextCodec& codec = cp932Codec());
    // The same reading over bytes already in memory.
    static TextFileReader fromBytes(QByteArray bytes, const TextCodec& codec = cp932Codec());

    // The next line without its line end. Throws RuntimeError(PastEndOfFile)
    // when nothing of the file is left.
    QString readLine();
    bool atEnd() const;

    // Everything not yet read, decoded, line ends included.
    QString readRest();

private:
    struct FromBytes {};
    TextFileReader(QByteArray bytes, const TextCodec& codec, FromBytes);

    QByteArray bytes_;
    qsizetype pos_ = 0;
    const TextCodec& codec_;
};

// Writes a text file line by line into a temporary file beside the target,
// which replaces the target only on commit(): a failure at any point leaves
// the old file as it was and no temporary file behind.
class TextFileWriter {
public:
    // Throws RuntimeError(FileIo) when the file cannot be created.
    explicit TextFileWriter(const QString& path, const TextCodec& codec = cp932Codec());

    // The line's text followed by CR LF. Throws RuntimeError(FileIo).
    void writeLine(QStringView text);
    // Flushes and renames over the target. Throws RuntimeError(FileIo).
    void commit();

private:
    QSaveFile file_;
    const TextCodec& codec_;
};
