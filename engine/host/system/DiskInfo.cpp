/*
 * Asks statvfs for the volume holding a path and turns its block counts into bytes; a failed call
 * yields the zero figures.
 */
#include "host/system/DiskInfo.h"

#include <sys/statvfs.h>

namespace ferrow {

DiskInfo DiskInfo::current(const std::string& path) {
    struct statvfs figures {};
    if (::statvfs(path.c_str(), &figures) != 0) {
        return {};
    }
    // Block counts are in fragment units; a zero fragment size falls back to the block size.
    const auto unit =
        static_cast<std::int64_t>(figures.f_frsize ? figures.f_frsize : figures.f_bsize);
    return {static_cast<std::int64_t>(figures.f_blocks) * unit,
            static_cast<std::int64_t>(figures.f_bavail) * unit};
}

} // namespace ferrow
