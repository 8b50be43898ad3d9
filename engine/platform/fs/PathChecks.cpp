#include "platform/fs/PathChecks.h"

#include <sys/stat.h>

namespace ferrow::paths {

// Both checks use stat, which follows links, so any stat failure, not only absence, reads as
// false.
bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace ferrow::paths
