/*
 * Reports whether lstat finds any entry at the path, links unfollowed.
 */
#include "models/engine/Presence.h"

#include <sys/stat.h>

namespace brimvale {

bool somethingAt(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace brimvale
