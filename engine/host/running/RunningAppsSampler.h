#pragma once

#include "host/running/ProcessReader.h"
#include "host/running/RunningAppStat.h"
#include "host/running/RunningApplications.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <sys/types.h>

namespace ferrow {

// Measures the user's running applications: memory and CPU over each application's process tree,
// CPU as the change since the previous sample. Keeps the process files open and the bundle and
// desktop-entry lookups of the applications between samples. Safe to call from any thread:
// samples take turns.
class RunningAppsSampler final {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    RunningAppsSampler();
    // With another clock for the elapsed time between samples (tests).
    explicit RunningAppsSampler(Clock clock);

    // The running applications, largest memory first (equal memory keeps pid order). The first
    // sample reports cpu 0.
    std::vector<RunningAppStat> sample();

    // Asks the sampled application to quit (SIGTERM) or ends it at once (SIGKILL): every process
    // of it, as applicationProcesses tells them. False when no running application is that
    // process any more (gone, or its pid now names another process), or when the signal could not
    // be delivered to it.
    static bool quit(const RunningAppStat& app);
    static bool forceQuit(const RunningAppStat& app);
    static bool quit(pid_t pid, std::uint64_t startTime);
    static bool forceQuit(pid_t pid, std::uint64_t startTime);

    // Parent pid -> its children's pids, from the environment's process root.
    static std::map<pid_t, std::vector<pid_t>> childrenByParent();
    // The process and its descendants, depth first with a stack (the root first, then the
    // last-listed child's branch first), each pid once even when parents form a cycle, at most
    // `maxTreeSize` pids.
    static std::vector<pid_t> tree(pid_t root, const std::map<pid_t, std::vector<pid_t>>& children);

    static constexpr std::size_t maxTreeSize = 400;

private:
    struct CPUTime {
        std::uint64_t startTime = 0;
        std::uint64_t nanoseconds = 0;
    };

    // The reader of the environment's process root, made anew when the environment changes.
    ProcessReader& reader();

    Clock clock_;
    std::unique_ptr<ProcessReader> reader_;
    ApplicationLookups lookups_;
    std::map<pid_t, CPUTime> lastCPUTime_;
    std::optional<std::chrono::steady_clock::time_point> lastSample_;
    std::mutex lock_;
};

} // namespace ferrow
