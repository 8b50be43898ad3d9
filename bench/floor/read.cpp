// floor-read: the bare parallel read of the bytes a duplicate search must read at least: every
// regular file of at least MIN allocated bytes (hidden ones left out, as the search does) that
// shares its length with another, read whole once, on one thread per processor, into a buffer
// sized to the file. Prints the walk's and the read's wall time, the files and bytes read and
// the peak memory.
//   floor-read ROOT [--min-size BYTES] [--threads N]
#include "FloorWalk.h"
#include "PeakMemory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads the whole file once; the bytes read.
std::int64_t readWhole(const std::string& path, std::int64_t length, std::vector<char>& buffer) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    constexpr std::int64_t chunk = 1 << 20;
    const auto size = static_cast<std::size_t>(std::min(length, chunk));
    if (buffer.size() < size) {
        buffer = std::vector<char>(size);
    }
    std::int64_t total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), size);
        if (got <= 0) {
            break;
        }
        total += got;
    }
    ::close(fd);
    return total;
}

} // namespace

int main(int argc, char** argv) {
    brimvale::bench::FloorWalkOptions options;
    options.skipHidden = true;
    options.candidateMinimum = 1'048'576;
    std::string root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc) {
            options.threads = std::atoi(argv[++i]);
        } else if (arg == "--min-size" && i + 1 < argc) {
            options.candidateMinimum = std::atoll(argv[++i]);
        } else if (root.empty() && !arg.starts_with("-")) {
            root = arg;
        } else {
            std::fputs("usage: floor-read ROOT [--min-size BYTES] [--threads N]\n", stderr);
            return 2;
        }
    }
    if (root.empty()) {
        std::fputs("usage: floor-read ROOT [--min-size BYTES] [--threads N]\n", stderr);
        return 2;
    }
    const Clock::time_point start = Clock::now();
    auto walked = brimvale::bench::floorWalk(root, options);
    const double walkSeconds = secondsSince(start);

    std::unordered_map<std::int64_t, int> sharing;
    for (const auto& file : walked.candidates) {
        ++sharing[file.length];
    }
    std::vector<brimvale::bench::FloorFile> toRead;
    for (auto& file : walked.candidates) {
        if (sharing[file.length] > 1) {
            toRead.push_back(std::move(file));
        }
    }
    const Clock::time_point readStart = Clock::now();
    std::atomic<std::size_t> next{0};
    std::atomic<std::int64_t> bytes{0};
    const int threads = options.threads > 0 ? options.threads : brimvale::bench::usableProcessors();
    {
        std::vector<std::jthread> workers;
        for (int i = 0; i < threads; ++i) {
            workers.emplace_back([&] {
                std::vector<char> buffer;
                for (std::size_t k = next++; k < toRead.size(); k = next++) {
                    bytes += readWhole(toRead[k].path, toRead[k].length, buffer);
                }
            });
        }
    }
    const double readSeconds = secondsSince(readStart);
    std::printf("files %lld candidates %zu bytes %lld walk %.3f s read %.3f s total %.3f s "
                "peak-rss-kib %ld\n",
                static_cast<long long>(walked.files), toRead.size(),
                static_cast<long long>(bytes.load()), walkSeconds, readSeconds,
                walkSeconds + readSeconds, brimvale::bench::peakMemoryKiB());
    return 0;
}
