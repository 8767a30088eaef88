// SPDX-License-Identifier: MIT
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

// A chain of folders under `base` deep enough that a file in the last one
// has a path of at least `bytes` bytes: more than the kernel takes in one
// call (PATH_MAX), so the chain is made and removed one folder at a time.
// Whatever was put in the last folder goes with it.
class LongFolder {
public:
    LongFolder(const QString& base, qsizetype bytes) : path_(base) {
        int at = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int i = 0; at >= 0 && QFile::encodeName(path_).size() < bytes; ++i) {
            const QByteArray name = QByteArray::number(i).rightJustified(3, '0') + '_' +
                                    QByteArray(kNameBytes - 4, 'd');
            folders_.push_back({at, name});
            if (::mkdirat(at, name.constData(), 0700) != 0)
                at = -1;
            else
                at = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            path_ += u'/' + QFile::decodeName(name);
        }
        made_ = at >= 0;
        last_ = at;
    }
    ~LongFolder() {
        if (last_ >= 0) {
            if (DIR* d = ::fdopendir(::dup(last_))) {
                std::vector<QByteArray> names;
                while (const dirent* e = ::readdir(d))
                    if (QByteArray(e->d_name) != "." && QByteArray(e->d_name) != "..")
                        names.emplace_back(e->d_name);
                ::closedir(d);
                for (const QByteArray& name : names) ::unlinkat(last_, name.constData(), 0);
            }
            ::close(last_);
        }
        for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) {
            ::unlinkat(it->at, it->name.constData(), AT_REMOVEDIR);
            ::close(it->at);
        }
    }
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;

    bool made() const { return made_; }
    const QString& path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + u'/' + name; }
    // The bytes of the file `name` in the last folder, read there.
    QByteArray contentOf(const QString& name) const {
        QByteArray bytes;
        const int fd = ::openat(last_, QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return QByteArrayLiteral("<unreadable>");
        char piece[4096];
        for (ssize_t n; (n = ::read(fd, piece, sizeof piece)) > 0;) bytes.append(piece, n);
        ::close(fd);
        return bytes;
    }

private:
    static constexpr qsizetype kNameBytes = 250;
    struct Folder {
        int at;  // the folder that holds `name`
        QByteArray name;
    };
    QString path_;
    std::vector<Folder> folders_;
    int last_ = -1;
    bool made_ = false;
};
