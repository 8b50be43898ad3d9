#pragma once

#include <string>

#include <sys/mount.h>

namespace ferrow::testsupport {

// A file system mounted, or a folder bound, for the lifetime of the object; detached on the way
// out. Mounting needs privileges: check `mounted()` and skip what depends on it.
class ScopedMount {
public:
    ScopedMount(const std::string& source, const std::string& where, const char* type,
                unsigned long flags = 0, const char* options = nullptr)
        : where_(where) {
        mounted_ = ::mount(source.c_str(), where.c_str(), type, flags, options) == 0;
    }
    // A small memory file system at `where`.
    static ScopedMount memory(const std::string& where) {
        return ScopedMount("none", where, "tmpfs", 0, "size=8m");
    }
    ~ScopedMount() {
        if (mounted_) {
            ::umount2(where_.c_str(), MNT_DETACH);
        }
    }
    ScopedMount(ScopedMount&& other) noexcept : where_(other.where_), mounted_(other.mounted_) {
        other.mounted_ = false;
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ScopedMount& operator=(ScopedMount&&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::string where_;
    bool mounted_ = false;
};

} // namespace ferrow::testsupport
