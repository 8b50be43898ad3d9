#pragma once

#include "support/TempDir.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Access times for the tests that show a file is listed, shown or read without counting as a use
// of it. A file's access time is set long back, so that any read under "relatime" would move it
// (a time older than a day always moves); a mount without access times moves none, and there the
// tests cannot tell anything and skip.
namespace ferrow::testsupport {

// The access time of the path (not following a link) in nanoseconds since 1970; -1 when the
// path cannot be read.
inline std::int64_t accessTime(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return -1;
    }
    return std::int64_t{status.st_atim.tv_sec} * 1'000'000'000 + status.st_atim.tv_nsec;
}

// Sets the path's access (and modification) time 400 days back.
inline void ageAccessTime(const std::string& path) {
    setTimes(path, std::chrono::system_clock::now() - std::chrono::hours(24 * 400));
}

// Whether a plain read of an old file in `folder` moves its access time there: a file is written,
// aged, read with an ordinary open and removed again.
inline bool readsMoveAccessTimes(const std::string& folder) {
    const std::string probe = folder + "/.access-time-probe";
    writeFile(probe, "probe");
    ageAccessTime(probe);
    const std::int64_t before = accessTime(probe);
    const int descriptor = ::open(probe.c_str(), O_RDONLY | O_CLOEXEC);
    char byte = 0;
    const bool read = descriptor >= 0 && ::read(descriptor, &byte, 1) == 1;
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    const bool moved = read && accessTime(probe) != before;
    std::remove(probe.c_str());
    return moved;
}

} // namespace ferrow::testsupport
