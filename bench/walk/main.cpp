// walk-readers: walks one root with the engine's file walker (the walk of the large and old files
// scan and of the size totals) and prints its wall time, total allocated bytes, the most threads
// it had at once (the walking thread and its readers) and the peak resident memory, so that a
// loop of runs shows whether a walk ever added the readers kept for a slow disk.
#include "ConcurrencyProbe.h"
#include "host/walker/FileWalker.h"

#include <chrono>
#include <cstdio>
#include <string>

#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: walk-readers ROOT\n", stderr);
        return 2;
    }
    const std::string root = argv[1];
    const auto start = std::chrono::steady_clock::now();
    brimvale::bench::ConcurrencyProbe probe;
    const std::int64_t total = ferrow::FileWalker::allocatedSize(root);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    probe.stop();
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("wall %.3f s total %lld bytes peak-threads %d disk-queue %.1f peak-mb %.0f\n",
                seconds, static_cast<long long>(total), probe.peakThreads(),
                probe.averageDiskRequests(), static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
