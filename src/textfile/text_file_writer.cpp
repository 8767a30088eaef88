#include <QFile>
#include <QFileInfo>

#include "core/runtime_error.h"
#include "textfile/text_file.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {
constexpr char kLineEnd[] = "\r\n";

// QSaveFile asks access(), which answers for the real user and lets root
// write everything; a file is left alone unless the rights the program
// actually runs with allow writing it. A missing file is no obstacle.
bool mayReplace(const QString& path) {
#ifdef Q_OS_UNIX
    if (!QFileInfo::exists(path))
        return true;
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    Q_UNUSED(path);
    return true;
#endif
}

RuntimeError notWritten(const QSaveFile& file) {
    return RuntimeError(ErrorKind::FileIo,
                        QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}
}  // namespace

// QSaveFile writes into a new file in the target's folder and renames it over
// the target on commit, giving it the old file's permissions; a symbolic link
// is followed, so the file it points to is replaced and the link stays. It
// refuses a folder and an existing file that may not be written. Without a
// commit, its destructor removes what it wrote.
TextFileWriter::TextFileWriter(const QString& path, const TextCodec& codec)
    : file_(path), codec_(codec) {
    // Never fall back to writing the target in place, which could leave it half written.
    file_.setDirectWriteFallback(false);
    if (path.isEmpty() || !mayReplace(path) || !file_.open(QIODevice::WriteOnly))
        throw notWritten(file_);
}

void TextFileWriter::writeLine(QStringView text) {
    const QByteArray bytes = codec_.encode(text);
    if (file_.write(bytes) != bytes.size() || file_.write(kLineEnd, 2) != 2)
        throw notWritten(file_);
}

void TextFileWriter::commit() {
    if (!file_.commit())
        throw notWritten(file_);
}
