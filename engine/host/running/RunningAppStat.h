#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <sys/types.h>

namespace ferrow {

// One running application with the memory and CPU use of its whole process tree.
struct RunningAppStat {
    pid_t pid = 0;
    std::string name; // its own name, else its bundle identifier, else "PID <pid>"
    std::optional<std::string> bundleID;
    std::optional<std::string> bundleURL;
    std::int64_t memory = 0; // bytes: the summed footprints of the processes measured
    double cpu = 0; // CPU time since the previous sample over the elapsed time (1.0 = one core)
    int processCount = 0;  // processes of the tree that could be measured (at least 1)
    bool isActive = false; // the frontmost application; no window system tells us here
    // When the application's process started (clock ticks after boot): quitting reaches only
    // this very process, never a later one that was given the same pid.
    std::uint64_t startTime = 0;

    bool operator==(const RunningAppStat&) const = default;

    // The file manager and this application itself are never offered for quitting. Two missing
    // identifiers count as equal.
    bool isProtected(const std::optional<std::string>& ownBundleID) const {
        return bundleID == std::optional<std::string>("com.apple.finder") ||
               bundleID == ownBundleID;
    }
};

} // namespace ferrow
