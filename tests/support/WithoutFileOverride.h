#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ferrow::testsupport {

// Tests run as root, which reads every folder whatever its mode. While this object lives, the
// calling thread (and every thread it starts) loses the capabilities that override file
// permissions, so a folder of mode 000 really cannot be read. Capabilities set with the raw
// system call belong to one thread, so the rest of the process is untouched.
class WithoutFileOverride {
public:
    WithoutFileOverride() {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        active_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        if (!active_) {
            return;
        }
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH));
        active_ = ::syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutFileOverride() {
        if (active_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }
    WithoutFileOverride(const WithoutFileOverride&) = delete;
    WithoutFileOverride& operator=(const WithoutFileOverride&) = delete;

    // Whether permissions now apply to this thread (always true for an ordinary user).
    bool permissionsApply() const { return active_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

} // namespace ferrow::testsupport
