#pragma once

// Helpers shared by the tests of the Trash and of the removal gate.
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace ferrow::testsupport {

// Whether anything (a dangling link included) is at the path.
inline bool present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The current environment with the given mounted volumes.
inline platform::Environment withVolumes(std::vector<std::string> volumes) {
    platform::Environment environment = *platform::Environment::current();
    environment.mountedVolumes = [volumes] { return volumes; };
    return environment;
}

// A folder on another file system than the test home (under /dev/shm), standing in for the root
// of a mounted volume; removed with everything in it.
class OtherVolume {
public:
    OtherVolume() {
        struct stat shm {};
        struct stat home {};
        if (::stat("/dev/shm", &shm) != 0 || ::stat(testHome().c_str(), &home) != 0 ||
            shm.st_dev == home.st_dev) {
            return;
        }
        std::string pattern = "/dev/shm/brimvale-volume-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            root_ = pattern;
        }
    }
    ~OtherVolume() {
        if (root_) {
            removeTree(*root_);
        }
    }
    OtherVolume(const OtherVolume&) = delete;
    OtherVolume& operator=(const OtherVolume&) = delete;

    bool available() const { return root_.has_value(); }
    const std::string& path() const { return *root_; }

private:
    std::optional<std::string> root_;
};

} // namespace ferrow::testsupport
