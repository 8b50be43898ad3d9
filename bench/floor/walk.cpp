// floor-walk: the bare parallel walk of a root (FloorWalk.h), timed; prints its counts, its total
// allocated bytes, the wall time and the peak memory.
//   floor-walk ROOT [--threads N] [--skip-hidden]
#include "FloorWalk.h"
#include "PeakMemory.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    brimvale::bench::FloorWalkOptions options;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) {
            options.threads = std::atoi(argv[++i]);
        } else if (arg == "--skip-hidden") {
            options.skipHidden = true;
        } else if (root.empty() && !arg.starts_with("-")) {
            root = arg;
        } else {
            std::fputs("usage: floor-walk ROOT [--threads N] [--skip-hidden]\n", stderr);
            return 2;
        }
    }
    if (root.empty()) {
        std::fputs("usage: floor-walk ROOT [--threads N] [--skip-hidden]\n", stderr);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto result = brimvale::bench::floorWalk(root, options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("files %lld folders %lld total %lld walk %.3f s peak-rss-kib %ld\n",
                static_cast<long long>(result.files), static_cast<long long>(result.folders),
                static_cast<long long>(result.allocatedBytes), seconds,
                brimvale::bench::peakMemoryKiB());
    return 0;
}
