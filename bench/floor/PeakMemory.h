#pragma once

#include <sys/resource.h>

namespace brimvale::bench {

// The process's peak resident memory so far, in KiB (getrusage's maxrss).
inline long peakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace brimvale::bench
