/*
 * Reads the soft RLIMIT_NOFILE limit; the hard limit is never looked at.
 */
#include "platform/process/OpenFiles.h"

#include <limits>

#include <sys/resource.h>

namespace ferrow::platform {

std::size_t openFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return 1024;
    }
    // Unlimited maps to the largest size_t, so callers never see a zero limit.
    if (limit.rlim_cur == RLIM_INFINITY) {
        return std::numeric_limits<std::size_t>::max();
    }
    return static_cast<std::size_t>(limit.rlim_cur);
}

} // namespace ferrow::platform
