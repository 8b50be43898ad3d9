// bench-photo-scan: scans a generated photo library with the real scanner while the process may
// use only 1, 2, ... cores, and reports photos per second, the speed-up against one core and how
// busy the cores were:
//
//     bench-photo-scan [--count N] [--size WxH] [--cores 1,2,8]
//
// The library (N photos of W x H, 5000 of 960 x 720 by default) is generated on first use and
// kept in $TMPDIR. Core counts above what the machine has are left out. Exits with 1 when a scan
// does not list what the library holds.
#include "PhotoLibraryGenerator.h"
#include "ProcessorTime.h"

#include "host/photos/PhotoLibraryScanner.h"
#include "platform/Environment.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

void usage() {
    std::fputs("usage: bench-photo-scan [--count N] [--size WxH] [--cores LIST]\n", stderr);
}

std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The first `cores` processors of `all`.
cpu_set_t firstOf(const cpu_set_t& all, int cores) {
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    }
    return chosen;
}

struct Run {
    double seconds = 0;
    double processor = 0;
    ferrow::PhotoScanResult result;
};

Run scanOnce() {
    const double processorStart = brimvale::bench::processorSeconds();
    const auto start = Clock::now();
    Run run;
    run.result = ferrow::PhotoLibraryScanner().scan(ferrow::PhotoScanOptions{});
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.processor = brimvale::bench::processorSeconds() - processorStart;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    brimvale::bench::PhotoLibraryShape shape;
    std::vector<int> coreCounts{1, 2, 8};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--count" && i + 1 < argc) {
            shape.photos = std::max(10, std::atoi(argv[++i]));
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &shape.width, &shape.height) != 2) {
                usage();
                return 2;
            }
        } else if (arg == "--cores" && i + 1 < argc) {
            coreCounts.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                coreCounts.push_back(std::max(1, std::atoi(item.c_str())));
            }
        } else {
            usage();
            return 2;
        }
    }

    const auto generationStart = Clock::now();
    const auto library = brimvale::bench::generatedPhotoLibrary(shape);
    std::printf("library: %s (generated or checked in %.1f s)\n", library.root.c_str(),
                std::chrono::duration<double>(Clock::now() - generationStart).count());
    std::printf("photos: %d of %d x %d: %d in look-alike shots, %d in pairs of exact copies, "
                "%d blurred, %d sharp singles, %d screenshots\n",
                shape.photos, shape.width, shape.height, library.lookAlikes, library.copies,
                library.blurred, library.singles, library.screenshots);
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.picturesFolder = library.root;
    const ferrow::platform::ScopedEnvironment scoped(std::move(environment));

    cpu_set_t all;
    CPU_ZERO(&all);
    if (::sched_getaffinity(0, sizeof all, &all) != 0) {
        std::perror("sched_getaffinity");
        return 1;
    }
    const int available = CPU_COUNT(&all);
    // One scan first, so that every measured one reads the files from the page cache.
    const Run warm = scanOnce();
    std::printf("warm-up scan on %d cores: %.2f s (load average %s)\n", available, warm.seconds,
                loadAverage().c_str());

    int failures = 0;
    double oneCore = 0;
    for (const int cores : coreCounts) {
        if (cores > available) {
            std::printf("%d cores: left out, the process may use %d\n", cores, available);
            continue;
        }
        const cpu_set_t chosen = firstOf(all, cores);
        if (::sched_setaffinity(0, sizeof chosen, &chosen) != 0) {
            std::printf("%d cores: left out, the process could not be limited to them\n", cores);
            ++failures;
            continue;
        }
        const Run run = scanOnce();
        ::sched_setaffinity(0, sizeof all, &all);
        const double perSecond = double(run.result.totalCount) / run.seconds;
        oneCore = cores == 1 ? perSecond : oneCore;
        const std::string speedUp =
            oneCore > 0 ? " speed-up " + std::to_string(perSecond / oneCore).substr(0, 4) + "x,"
                        : std::string();
        // Processor time per photo stays flat when the threads do not get in each other's way;
        // "busy" below 100% on a shared machine is the others' load.
        std::printf("%d cores: %.2f s, %.1f photos per second,%s cores busy %.0f%%, "
                    "%.2f ms processor time per photo (load average %s)\n",
                    cores, run.seconds, perSecond, speedUp.c_str(),
                    100 * run.processor / (run.seconds * cores),
                    run.processor / double(std::max(run.result.totalCount, 1)) * 1e3,
                    loadAverage().c_str());
        const bool same = run.result.totalCount == warm.result.totalCount &&
                          run.result.groups.size() == warm.result.groups.size() &&
                          run.result.blurry.size() == warm.result.blurry.size() &&
                          run.result.screenshots.size() == warm.result.screenshots.size();
        failures += run.result.totalCount == shape.photos && same ? 0 : 1;
    }
    std::printf("result: %zu look-alike sets, %zu sets of exact copies, %zu blurry, "
                "%zu screenshots\n",
                warm.result.similarGroups().size(), warm.result.duplicateGroups().size(),
                warm.result.blurry.size(), warm.result.screenshots.size());
    return failures == 0 ? 0 : 1;
}
