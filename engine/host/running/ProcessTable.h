#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace ferrow {

// One process as the kernel's process folder describes it.
struct ProcessInfo {
    pid_t pid = 0;
    pid_t parentPid = 0;
    pid_t processGroup = 0;      // the process group it belongs to (its leader's pid)
    uid_t uid = 0;               // the owner of the process folder (the effective user)
    char state = '?';            // "R", "S", "Z", ... as the stat file gives it
    std::uint64_t startTime = 0; // clock ticks after boot; with the pid it names one process
    std::uint64_t cpuTicks = 0;  // user + system time, in clock ticks
    std::string name;            // the kernel's short command name
    std::string executable;      // the resolved executable; empty when unreadable
    std::string cgroup; // the unified-hierarchy cgroup path ("/user.slice/.../app-x.scope")

    bool isZombie() const { return state == 'Z' || state == 'X'; }
};

// A process at one moment: the pid together with its start time. Signals go only to the process
// that still has both, never to a later process that was given the same pid.
struct ProcessIdentity {
    pid_t pid = 0;
    std::uint64_t startTime = 0;
    bool operator==(const ProcessIdentity&) const = default;
};

// A snapshot of every process under the environment's process root. The executable and cgroup
// are read only for the processes of the environment's user (the kernel hides other users'
// executables anyway).
class ProcessTable {
public:
    // Reads the environment's process root for the environment's user.
    static ProcessTable read();
    static ProcessTable read(const std::string& procRoot, uid_t user);

    // Every process that could be read, in ascending pid order.
    const std::vector<ProcessInfo>& processes() const { return processes_; }
    const ProcessInfo* find(pid_t pid) const;
    uid_t user() const { return user_; }

    // Parent pid -> the pids of its children, in ascending pid order.
    std::map<pid_t, std::vector<pid_t>> childrenByParent() const;

private:
    friend class ProcessReader;
    std::vector<ProcessInfo> processes_;
    uid_t user_ = 0;
};

// Clock ticks per second of the start time and CPU counters.
std::uint64_t clockTicksPerSecond();

// Reads one process's stat file under the environment's process root; nothing when it is gone.
std::optional<ProcessInfo> readProcess(pid_t pid);

// The command line a process was started with (its "cmdline" file under the environment's process
// root, at most the first 64 KiB), one argument a string; empty when it cannot be read.
std::vector<std::string> processArguments(pid_t pid);

// The memory a process holds in RAM or swap that no other file backs (anonymous and shared
// memory plus swap, from its status file), in bytes; nothing when the process is gone.
std::optional<std::int64_t> processFootprint(const std::string& procRoot, pid_t pid);

// Sends `signal` to the process only when the pid still belongs to the process that was seen
// (same start time). The pid is pinned with a pidfd before the start time is compared, so a
// process started later under the same pid is never reached. False when the process is gone,
// has been replaced, or the signal could not be delivered.
bool signalProcess(const ProcessIdentity& process, int signal);

} // namespace ferrow
