// lens: builds the folder-size tree of a root and prints its total, its node count and the peak
// memory of the process.
#include "ConcurrencyProbe.h"
#include "host/spacelens/SpaceLensScanner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include <sys/resource.h>

namespace {

// Printed for an unknown argument, a second root, a missing value or a negative --max-children;
// --help and -h still exit 0.
void usage() {
    std::puts("usage: lens ROOT [--threshold BYTES] [--max-children N] [--cancel-after-ms MS]\n"
              "            [--probe]\n"
              "\n"
              "Builds the folder-size tree of ROOT (by default with a 5 MiB threshold and 120\n"
              "children per folder, as Space Lens does) and prints its total allocated bytes, its\n"
              "node count and the peak resident memory. With --cancel-after-ms the scan is\n"
              "cancelled after that long and the time it took to return is printed. With --probe\n"
              "a thread watches the run and the most readers and the disk queue are printed too\n"
              "(it costs processor time: leave it out of timed runs).");
}

// Counts the node and, recursively, all its descendants, so the recursion goes as deep as the
// tree; a folder with two leaf children counts 3.
std::int64_t countNodes(const ferrow::SpaceNode& node) {
    std::int64_t count = 1;
    for (const auto& child : node.children) {
        count += countNodes(*child);
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    std::string root;
    std::int64_t threshold = 5 * 1024 * 1024;
    int maxChildren = 120;
    // A negative value means no cancellation; 0 requests the stop as soon as the scan thread has
    // started.
    long cancelAfterMs = -1;
    bool probing = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--threshold" && hasValue) {
            threshold = std::strtoll(argv[++i], nullptr, 10);
        } else if (arg == "--max-children" && hasValue) {
            maxChildren = std::atoi(argv[++i]);
        } else if (arg == "--cancel-after-ms" && hasValue) {
            cancelAfterMs = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--probe") {
            probing = true;
        } else if (root.empty() && !arg.starts_with("-")) {
            root = arg;
        } else {
            usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    if (root.empty() || maxChildren < 0) {
        usage();
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    std::stop_source cancel;
    std::shared_ptr<ferrow::SpaceNode> tree;
    std::optional<brimvale::bench::ConcurrencyProbe> probe;
    if (probing) {
        probe.emplace();
    }
    Clock::time_point requested;
    Clock::time_point returned;
    {
        // The scan runs on its own thread so this one can time the stop request. The jthread joins
        // when the block closes, so tree and returned are set before they are read below.
        std::jthread scan([&] {
            tree = ferrow::SpaceLensScanner::scan(root, threshold, maxChildren, {},
                                                  cancel.get_token());
            returned = Clock::now();
        });
        if (cancelAfterMs >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(cancelAfterMs));
            requested = Clock::now();
            cancel.request_stop();
        }
    }
    if (probe) {
        // Stopped only after the join, so the probe has watched the whole scan.
        probe->stop();
    }
    // ru_maxrss is the peak over the whole process life, printed under the label peak-rss-kib.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // A null tree is reported as an unreadable root.
    if (tree == nullptr) {
        std::fprintf(stderr, "lens: %s cannot be read\n", root.c_str());
        return 1;
    }
    std::printf("total %lld nodes %lld peak-rss-kib %ld", static_cast<long long>(tree->size),
                static_cast<long long>(countNodes(*tree)), usage.ru_maxrss);
    if (probe) {
        // The threads besides this one and the scan's own are the walk's readers.
        std::printf(" readers %d disk-requests-in-flight %.1f", probe->peakThreads() - 2,
                    probe->averageDiskRequests());
    }
    std::putchar('\n');
    // If the scan ends on its own before the sleep is over, returned precedes requested; for
    // example, a 50 ms scan with --cancel-after-ms 200 lands here.
    if (cancelAfterMs >= 0 && returned < requested) {
        std::puts("cancelled: the scan had finished before the request");
    } else if (cancelAfterMs >= 0) {
        const auto latency =
            std::chrono::duration_cast<std::chrono::microseconds>(returned - requested);
        std::printf("cancelled: returned %lld us after the request\n",
                    static_cast<long long>(latency.count()));
    }
    return 0;
}
