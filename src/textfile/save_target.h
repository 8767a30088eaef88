#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>

#include "textfile/file_descriptor.h"

// Where a save puts its file: the folder (open, so that it cannot change
// under the save) and the name in it, with the file that stands there now.
struct SaveTarget {
    FileDescriptor folder;
    QByteArray name;
    std::optional<struct stat> existing;  // as it was found: not a link
};

// The rule of the kernel's fs.protected_symlinks: in a sticky folder that
// others may write (such as /tmp), a link is followed only when its owner
// is the user who follows it or the folder's owner; elsewhere always.
bool mayFollowLink(const struct stat& link, const struct stat& folder, uid_t follower);

// Resolves `path` for a save, one name at a time, following each symbolic
// link only as mayFollowLink allows for the user the program runs as.
// Throws RuntimeError(FileIo) when a link may not be followed, a folder on
// the way is missing, or the path names a folder.
SaveTarget resolveSaveTarget(const QString& path);
