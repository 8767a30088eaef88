#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "core/runtime_error.h"
#include "textfile/text_file.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// Names of the temporary file tried before giving up.
constexpr int kNameTries = 100;
// So much of the target's name goes into the temporary file's name, which
// must stay within the 255 bytes a name may have.
constexpr qsizetype kNameStemBytes = 200;

RuntimeError notWritten(const QString& path, const QString& why) {
    return RuntimeError(ErrorKind::FileIo, QStringLiteral("%1: %2").arg(path, why));
}
RuntimeError notWritten(const QString& path, int error) {
    return notWritten(path, QString::fromLocal8Bit(std::strerror(error)));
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
TextFileWriter::TextFileWriter(const QString& path, const TextCodec& codec)
    : path_(path), target_(walkPath(path)), codec_(codec) {
    if (target_.existing) {
        if (!S_ISREG(target_.existing->st_mode))
            throw notWritten(path, QStringLiteral("not a regular file"));
        // The rights the program runs with, not the real user's (access()
        // would let root write everything).
        if (::faccessat(target_.folder.get(), target_.name.constData(), W_OK,
                        AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
            throw notWritten(path, errno);
    }
    const mode_t createMode = target_.existing ? S_IRUSR | S_IWUSR : 0666;
    const QByteArray stem = '.' + target_.name.left(kNameStemBytes) + '.';
    for (int i = 0; i < kNameTries && !file_; ++i) {
        const QByteArray name =
            stem + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        file_ = FileDescriptor(::openat(target_.folder.get(), name.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode));
        if (file_)
            tempName_ = name;
        else if (errno != EEXIST)
            throw notWritten(path, errno);
    }
    if (!file_)
        throw notWritten(path, EEXIST);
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
    }
}

void TextFileWriter::writeLine(QStringView text) {
    const QByteArray bytes = codec_.encode(text);
    writeAll(bytes.constData(), bytes.size());
    writeAll(kLineEnd, 2);
}

// The owner is given last, just before the rename: until then the file is
// the program's own, so that a failure can still remove it. When the owner
// cannot be given (only root may give a file away), the old file stays.
void TextFileWriter::commit() {
    if (::fsync(file_.get()) != 0 && errno != EINVAL)
        throw notWritten(path_, errno);
    if (const auto& old = target_.existing) {
        if (::fchmod(file_.get(), old->st_mode & kKeptModeBits) != 0)
            throw notWritten(path_, errno);
        struct stat made {};
        if (::fstat(file_.get(), &made) != 0)
            throw notWritten(path_, errno);
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            ::fchown(file_.get(), old->st_uid, old->st_gid) != 0)
            throw notWritten(path_, QStringLiteral("cannot keep the file's owner: %1")
                                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    if (!file_.close())
        throw notWritten(path_, errno);
    if (::renameat(target_.folder.get(), tempName_.constData(), target_.folder.get(),
                   target_.name.constData()) != 0)
        throw notWritten(path_, errno);
    tempName_.clear();
}
