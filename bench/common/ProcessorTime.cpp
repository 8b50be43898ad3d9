/*
 * Adds the user and system times from getrusage for this process, turning each timeval's seconds
 * and microseconds into seconds.
 */
#include "ProcessorTime.h"

#include <sys/resource.h>

namespace brimvale::bench {

double processorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace brimvale::bench
