// dupes-sets: runs the duplicate finder on the given roots and prints the sets in a stable form:
// one path a line, sets separated by an empty line, the paths of a set sorted and the sets sorted
// by their first path. Options:
//   --min-size BYTES   smallest allocated size compared (default 1048576, as the application)
//   --threads N        threads reading files (default 0: one per available processor)
//   --exclude PREFIX   path prefix of folders never entered (may be repeated)
//   --stats            timings, counts and peak memory on standard error
//   --digest-rate FILE digest the file on one thread and print the rate in MB/s (no search)
#include "ConcurrencyProbe.h"
#include "host/clutter/DuplicateFinder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void usage() {
    std::fputs("usage: dupes-sets [--min-size BYTES] [--threads N] [--exclude PREFIX]... "
               "[--stats] ROOT...\n       dupes-sets --digest-rate FILE\n",
               stderr);
    std::exit(2);
}

// The process's peak resident memory so far, in KiB.
long peakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int digestRate(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    ferrow::DuplicateFinder::hash(path); // warm the cache
    const Clock::time_point start = Clock::now();
    int rounds = 0;
    do {
        if (!ferrow::DuplicateFinder::hash(path)) {
            return 1;
        }
        ++rounds;
    } while (secondsSince(start) < 2.0);
    const double rate = static_cast<double>(info.st_size) * rounds / secondsSince(start) / 1e6;
    std::printf("%.1f\n", rate);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::int64_t minimumSize = 1'048'576;
    int threads = 0;
    bool stats = false;
    std::vector<std::string> roots;
    std::vector<std::string> exclusions;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
            }
            return argv[++i];
        };
        if (argument == "--min-size") {
            minimumSize = std::stoll(value());
        } else if (argument == "--threads") {
            threads = std::stoi(value());
        } else if (argument == "--exclude") {
            exclusions.push_back(value());
        } else if (argument == "--stats") {
            stats = true;
        } else if (argument == "--digest-rate") {
            return digestRate(value());
        } else if (argument.starts_with("-")) {
            usage();
        } else {
            roots.emplace_back(argument);
        }
    }
    if (roots.empty()) {
        usage();
    }

    // The probe reads /proc often: only a run asked for its figures pays for it.
    std::optional<brimvale::bench::ConcurrencyProbe> probe;
    if (stats) {
        probe.emplace();
    }
    const Clock::time_point start = Clock::now();
    double indexed = 0;
    long indexedPeak = 0;
    const ferrow::DuplicateSearch found = ferrow::DuplicateFinder::find(
        roots, minimumSize, exclusions,
        [&](const ferrow::ScanProgress& progress) {
            if (indexed == 0 && progress.fraction) {
                indexed = secondsSince(start);
                indexedPeak = peakMemoryKiB();
            }
        },
        {}, threads);
    const std::vector<ferrow::DuplicateSet>& sets = found.sets;
    const double total = secondsSince(start);
    if (probe) {
        probe->stop();
    }

    std::vector<std::vector<std::string>> printed;
    std::int64_t reclaimable = 0;
    std::size_t files = 0;
    for (const ferrow::DuplicateSet& set : sets) {
        std::vector<std::string> paths;
        for (const ferrow::ClutterFile& file : set.files) {
            paths.push_back(file.url);
        }
        std::sort(paths.begin(), paths.end());
        printed.push_back(std::move(paths));
        reclaimable += set.reclaimable();
        files += set.files.size();
    }
    std::sort(printed.begin(), printed.end());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        if (i > 0) {
            std::fputc('\n', stdout);
        }
        for (const std::string& path : printed[i]) {
            std::fwrite(path.data(), 1, path.size(), stdout);
            std::fputc('\n', stdout);
        }
    }
    if (stats) {
        std::fprintf(stderr,
                     "sets %zu, files %zu, reclaimable %lld bytes; indexing %.3f s, "
                     "comparing %.3f s, total %.3f s; threads at most %d, disk requests in "
                     "flight %.1f on average; peak memory %ld KiB after indexing, %ld KiB in "
                     "all\n",
                     sets.size(), files, static_cast<long long>(reclaimable), indexed,
                     total - indexed, total, probe->peakThreads(), probe->averageDiskRequests(),
                     indexedPeak, peakMemoryKiB());
    }
    return 0;
}
