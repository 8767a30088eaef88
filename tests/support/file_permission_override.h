// SPDX-License-Identifier: MIT
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While one of these lives, the calling thread obeys file permission bits
// even when it runs as root (CI does): the capabilities that let root read,
// write and search any file are taken out of the effective set, and put back
// when it ends. Without root it changes nothing, as nothing overrides them.
// With AlsoChown, giving a file away (CAP_CHOWN) goes too: the thread then
// stands for a user who is not root.
class FilePermissionOverrideOff {
public:
    enum Extent { FilePermissions, AlsoChown };
    explicit FilePermissionOverrideOff(Extent extent = FilePermissions) {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
        dropped[0].effective &= ~(kOverrides | (extent == AlsoChown ? 1u << CAP_CHOWN : 0u));
        active_ = syscall(SYS_capset, &header_, dropped) == 0;
    }
    ~FilePermissionOverrideOff() {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    FilePermissionOverrideOff(const FilePermissionOverrideOff&) = delete;
    FilePermissionOverrideOff& operator=(const FilePermissionOverrideOff&) = delete;

    // False when the capabilities could not be changed: permission tests
    // then skip when they run as root.
    bool usable() const { return active_ || geteuid() != 0; }

private:
    static constexpr unsigned kOverrides =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};
