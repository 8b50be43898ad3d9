/*
 * Samples the running applications, adding up memory footprint and CPU time over each
 * application's process tree, all taken from one process table snapshot. `sample` holds the lock,
 * gets a reader for the current environment, lists the applications and the parent-to-children
 * map, and walks each tree. It converts CPU ticks to nanoseconds and compares them with the
 * previous sample's per-pid times, matched on start time. The share of CPU is that growth divided
 * by the wall time since the last sample. Each sample replaces the stored times and timestamp, so
 * the next call measures against this one; the quit calls only forward a pid and start time with a
 * signal.
 */
#include "host/running/RunningAppsSampler.h"

#include "host/running/ApplicationProcesses.h"
#include "host/running/ProcessTable.h"
#include "host/running/RunningApplications.h"
#include "platform/Environment.h"

#include <algorithm>
#include <csignal>
#include <set>

namespace ferrow {
namespace {

// Falls back from the name to the bundle ID to the pid, so an application with an empty name and
// no bundle ID, pid 812, shows as "PID 812".
std::string displayName(const RunningApplication& app) {
    if (!app.name.empty()) {
        return app.name;
    }
    if (app.bundleID) {
        return *app.bundleID;
    }
    return "PID " + std::to_string(app.process.pid);
}

} // namespace

RunningAppsSampler::RunningAppsSampler() : RunningAppsSampler(std::chrono::steady_clock::now) {}

RunningAppsSampler::RunningAppsSampler(Clock clock) : clock_(std::move(clock)) {}

std::map<pid_t, std::vector<pid_t>> RunningAppsSampler::childrenByParent() {
    return ProcessTable::read().childrenByParent();
}

std::vector<pid_t> RunningAppsSampler::tree(pid_t root,
                                            const std::map<pid_t, std::vector<pid_t>>& children) {
    std::vector<pid_t> result;
    // A parent cycle in a damaged or changing table would reach a process again and again.
    std::set<pid_t> seen;
    std::vector<pid_t> stack{root};
    // The cap is tested before each pop, so the result holds at most maxTreeSize pids.
    while (!stack.empty() && result.size() < maxTreeSize) {
        const pid_t pid = stack.back();
        stack.pop_back();
        // A pid can be pushed twice before it is visited when two parents list it; the second pop
        // is dropped here.
        if (!seen.insert(pid).second) {
            continue;
        }
        result.push_back(pid);
        if (const auto found = children.find(pid); found != children.end()) {
            for (const pid_t child : found->second) {
                if (!seen.contains(child)) {
                    stack.push_back(child);
                }
            }
        }
    }
    return result;
}

ProcessReader& RunningAppsSampler::reader() {
    const auto environment = platform::Environment::current();
    // A changed process root or user makes a new reader, and the lookups cached for the old one
    // are cleared with it.
    if (!reader_ || reader_->procRoot() != environment->procRoot ||
        reader_->user() != environment->uid) {
        reader_ = std::make_unique<ProcessReader>(environment->procRoot, environment->uid);
        lookups_ = {};
    }
    return *reader_;
}

std::vector<RunningAppStat> RunningAppsSampler::sample() {
    const std::lock_guard guard(lock_);
    ProcessReader& reader = this->reader();
    // Applications, children and per-process info all come from this one table, so they describe
    // the same moment.
    const ProcessTable table = reader.table();
    const auto apps = runningApplications(table, lookups_);
    const auto children = table.childrenByParent();

    const auto now = clock_();
    // Zero on the first sample, which makes every cpu value 0.
    const std::int64_t elapsed =
        lastSample_
            ? std::chrono::duration_cast<std::chrono::nanoseconds>(now - *lastSample_).count()
            : 0;
    const std::uint64_t ticksPerSecond = clockTicksPerSecond();

    std::map<pid_t, CPUTime> cpuTimes;
    std::vector<RunningAppStat> stats;
    for (const auto& app : apps) {
        RunningAppStat stat;
        std::uint64_t delta = 0;
        for (const pid_t pid : tree(app.process.pid, children)) {
            const ProcessInfo* process = table.find(pid);
            if (!process) {
                continue;
            }
            const auto footprint = reader.footprint(pid);
            if (!footprint) {
                continue;
            }
            ++stat.processCount;
            stat.memory += *footprint;
            // Multiplying before dividing keeps fractions of a second: 250 ticks at 100 ticks per
            // second give 2,500,000,000 ns.
            const CPUTime time{process->startTime,
                               process->cpuTicks * 1'000'000'000ULL / ticksPerSecond};
            // Only counted processes are kept, so the next sample has a base just for them.
            cpuTimes[pid] = time;
            // A process seen before under another start time is a new one: nothing to compare.
            const auto last = lastCPUTime_.find(pid);
            // A lower count than before is skipped, so the unsigned subtraction below cannot wrap.
            if (last != lastCPUTime_.end() && last->second.startTime == time.startTime &&
                time.nanoseconds >= last->second.nanoseconds) {
                delta += time.nanoseconds - last->second.nanoseconds;
            }
        }
        // An application whose processes all vanished or gave no footprint is left out of the
        // result.
        if (stat.processCount == 0) {
            continue;
        }
        stat.pid = app.process.pid;
        stat.startTime = app.process.startTime;
        stat.name = displayName(app);
        stat.bundleID = app.bundleID;
        stat.bundleURL = app.bundleURL;
        // Not capped at 1: 1,500,000,000 ns of CPU over 1,000,000,000 ns elapsed gives 1.5.
        stat.cpu = elapsed > 0 ? static_cast<double>(delta) / static_cast<double>(elapsed) : 0.0;
        stats.push_back(std::move(stat));
    }
    // Replaced whole: a pid missing this time has no base if it turns up later.
    lastCPUTime_ = std::move(cpuTimes);
    lastSample_ = now;
    // Stable, so applications with equal memory keep the order they were listed in.
    std::stable_sort(
        stats.begin(), stats.end(),
        [](const RunningAppStat& a, const RunningAppStat& b) { return a.memory > b.memory; });
    return stats;
}

bool RunningAppsSampler::quit(const RunningAppStat& app) {
    return quit(app.pid, app.startTime);
}

bool RunningAppsSampler::forceQuit(const RunningAppStat& app) {
    return forceQuit(app.pid, app.startTime);
}

// The start time travels with the pid so the signal is tied to that process, not to a later one
// reusing the pid.
bool RunningAppsSampler::quit(pid_t pid, std::uint64_t startTime) {
    return signalApplication({pid, startTime}, SIGTERM);
}

bool RunningAppsSampler::forceQuit(pid_t pid, std::uint64_t startTime) {
    return signalApplication({pid, startTime}, SIGKILL);
}

} // namespace ferrow
