/*
 * Samples the process's thread count every half millisecond on a watcher thread started by the
 * constructor, and reads the disks' weighted queue time at construction and in stop(). stop()
 * joins the watcher before taking the end figures; the destructor calls it, and a second call
 * returns at once.
 */
#include "ConcurrencyProbe.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace brimvale::bench {
namespace {

int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Threads:")) {
            // substr(8) drops "Threads:", and stoi skips the whitespace before the number.
            return std::stoi(line.substr(8));
        }
    }
    return 0;
}

// The whole disks of the machine (no partitions, loop or RAM devices).
std::set<std::string> wholeDisks() {
    std::set<std::string> disks;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("loop") && !name.starts_with("ram") && !name.starts_with("zram")) {
            disks.insert(name);
        }
    }
    return disks;
}

// The sum over the whole disks of the weighted milliseconds spent with requests in flight (the
// eleventh figure after the name in /proc/diskstats); -1 when it cannot be read.
std::int64_t queueMilliseconds() {
    // Listed once per process, so later probes reuse the first reading of /sys/block.
    static const std::set<std::string> disks = wholeDisks();
    std::ifstream stats("/proc/diskstats");
    if (!stats) {
        return -1;
    }
    std::int64_t total = 0;
    std::string line;
    while (std::getline(stats, line)) {
        std::istringstream fields(line);
        std::string major, minor, name;
        fields >> major >> minor >> name;
        if (!disks.contains(name)) {
            continue;
        }
        std::int64_t value = 0;
        // Reads the numbers in turn so that value ends on the eleventh after the name.
        for (int i = 0; i < 11 && fields >> value; ++i) {
        }
        total += value;
    }
    return total;
}

} // namespace

ConcurrencyProbe::ConcurrencyProbe()
    : queueMillisecondsAtStart_(queueMilliseconds()), start_(Clock::now()),
      watcher_([this] { watch(); }) {}

ConcurrencyProbe::~ConcurrencyProbe() {
    stop();
}

void ConcurrencyProbe::stop() {
    if (!watcher_.joinable()) {
        return;
    }
    stopping_ = true;
    watcher_.join();
    const std::int64_t end = queueMilliseconds();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    if (queueMillisecondsAtStart_ >= 0 && end >= 0 && wall > 0) {
        // Queue milliseconds gained per wall millisecond: 3000 gained over a 1000 ms run gives 3
        // requests in flight on average.
        averageDiskRequests_ = static_cast<double>(end - queueMillisecondsAtStart_) / wall;
    }
}

void ConcurrencyProbe::watch() {
    while (!stopping_.load()) {
        // One is taken off for the watcher itself; the compare-exchange raises the peak only when
        // this sample is above it, reloading seen after each failed exchange.
        const int others = threadCount() - 1;
        int seen = peakThreads_.load();
        while (others > seen && !peakThreads_.compare_exchange_weak(seen, others)) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

} // namespace brimvale::bench
