/*
 * Reads a file's last access time with POSIX statvfs and stat. It refuses volumes mounted noatime,
 * where that time is not kept.
 */
#include "host/apps/AccessDate.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace ferrow {

std::optional<std::chrono::system_clock::time_point> accessDate(const std::string& path) {
    struct statvfs volume {};
    struct stat status {};
    if (::statvfs(path.c_str(), &volume) != 0 || (volume.f_flag & ST_NOATIME) != 0 ||
        ::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    using std::chrono::system_clock;
    // Seconds and nanoseconds are added first, then cut to the system clock's tick.
    return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(
        std::chrono::seconds(status.st_atim.tv_sec) +
        std::chrono::nanoseconds(status.st_atim.tv_nsec)));
}

} // namespace ferrow
