// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <optional>

#include "textfile/file_descriptor.h"

// Where a path leads: the folder that holds its last name (open, so that it
// cannot change under whoever uses it) and that name, with what stands there
// now. Both the reading and the saving of a file start here.
struct WalkedPath {
    FileDescriptor folder;
    QByteArray name;
    std::optional<struct stat> existing;  // as it was found: not a link
};

// The rule of the kernel's fs.protected_symlinks: in a sticky folder that
// others may write (such as /tmp), a link is followed only when its owner
// is the user who follows it or the folder's owner; elsewhere always.
bool mayFollowLink(const struct stat& link, const struct stat& folder, uid_t follower);

// Walks `path` one name at a time, following each symbolic link only as
// mayFollowLink allows for the user the program runs as. No name is given to
// the kernel whole, so a path of any length is walked (PATH_MAX bounds only
// what one call is given). Throws RuntimeError when a link may not be
// followed, a folder on the way is missing, or the path names a folder; a
// last name that does not exist gives no `existing`.
WalkedPath walkPath(const QString& path);
