#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace brimvale::bench {

// Watches a measured run from the side: the most threads the process had at once, and how many
// requests the disks had in flight on average (from /proc/diskstats), so that a benchmark can
// print the concurrency its figures came from.
class ConcurrencyProbe {
public:
    ConcurrencyProbe();
    ~ConcurrencyProbe();
    ConcurrencyProbe(const ConcurrencyProbe&) = delete;
    ConcurrencyProbe& operator=(const ConcurrencyProbe&) = delete;

    // Stops watching; the figures below are those of the run until now.
    void stop();
    // The most threads seen at once, this probe's own thread left out.
    int peakThreads() const { return peakThreads_.load(); }
    // Disk requests in flight, averaged over the run; negative when the disks cannot be read.
    double averageDiskRequests() const { return averageDiskRequests_; }

private:
    void watch();

    using Clock = std::chrono::steady_clock;
    std::atomic<bool> stopping_{false};
    std::atomic<int> peakThreads_{0};
    std::int64_t queueMillisecondsAtStart_ = -1;
    Clock::time_point start_;
    double averageDiskRequests_ = -1;
    std::thread watcher_;
};

} // namespace brimvale::bench
