#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <utility>

#include "core/runtime_error.h"
#include "textfile/text_file.h"

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
}  // namespace

// The whole file is read at once: lines are then cut on the bytes, where CR
// and LF never stand inside a double-byte character, and only the lines
// asked for are decoded.
TextFileReader::TextFileReader(const QString& path, const TextCodec& codec) : codec_(codec) {
    QFile file(path);
    if (path.isEmpty() || QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorKind::FileNotFound, QStringLiteral("cannot open %1").arg(path));
    bytes_ = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw RuntimeError(ErrorKind::FileNotFound, QStringLiteral("cannot read %1").arg(path));
}

TextFileReader::TextFileReader(QByteArray bytes, const TextCodec& codec, FromBytes)
    : bytes_(std::move(bytes)), codec_(codec) {}

TextFileReader TextFileReader::fromBytes(QByteArray bytes, const TextCodec& codec) {
    return TextFileReader(std::move(bytes), codec, FromBytes{});
}

bool TextFileReader::atEnd() const {
    return pos_ >= bytes_.size();
}

QString TextFileReader::readLine() {
    if (atEnd())
        throw RuntimeError(ErrorKind::PastEndOfFile, QStringLiteral("no line left"));
    const char* const data = bytes_.constData();
    const qsizetype size = bytes_.size();
    const void* cr = std::memchr(data + pos_, kCr, static_cast<std::size_t>(size - pos_));
    const qsizetype end = cr ? static_cast<const char*>(cr) - data : size;
    const QString line = codec_.decode(QByteArrayView(data + pos_, end - pos_));
    pos_ = end;
    if (pos_ < size) {
        ++pos_;  // the CR
        if (pos_ < size && data[pos_] == kLf)
            ++pos_;
    }
    return line;
}

QString TextFileReader::readRest() {
    const QString rest = codec_.decode(QByteArrayView(bytes_).sliced(pos_));
    pos_ = bytes_.size();
    return rest;
}
