/*
 * Finds the processes that belong to one running application and signals them. membershipOf
 * decides once, from the root process, whether membership follows the root's application scope
 * cgroup or, failing that, descent from known processes plus the root's process group. members
 * applies that decision to one process table and drops other users' processes, zombies, this
 * process and anything under another application's root. applicationProcesses lists the members of
 * a single table, while signalApplication signals the root first and then re-runs members over
 * fresh tables, growing `reached` with every process it signalled.
 */
#include "host/running/ApplicationProcesses.h"

#include "host/running/RunningAppsSampler.h"

#include <algorithm>
#include <csignal>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <unistd.h>

namespace ferrow {
namespace {

// Rounds of looking for processes the application started while it was being ended.
constexpr int killRounds = 4;

// What makes a process part of the application.
struct Membership {
    std::optional<std::string> scope; // its application scope's cgroup
    std::optional<pid_t> group;       // the process group its root leads
    std::set<pid_t> otherRoots;       // the roots of the other running applications
};

// A scope takes precedence over the group, so a root inside a scope never gets group membership. A
// root that does not lead its own group gets neither, which leaves only its descendants.
Membership membershipOf(const ProcessInfo& root, const std::vector<RunningApplication>& running) {
    Membership membership;
    if (isApplicationScope(root.cgroup)) {
        membership.scope = root.cgroup;
    } else if (root.processGroup == root.pid) {
        membership.group = root.pid;
    }
    for (const RunningApplication& app : running) {
        if (app.process.pid != root.pid) {
            membership.otherRoots.insert(app.process.pid);
        }
    }
    return membership;
}

bool inScope(const std::string& cgroup, const std::string& scope) {
    // The character after the prefix must be '/', so "/a.scope" matches "/a.scope/sub" but not
    // "/a.scope2". The index is reached only when cgroup is longer than scope, because an
    // equal-length prefix is equality.
    return cgroup == scope || (cgroup.starts_with(scope) && cgroup[scope.size()] == '/');
}

// Whether another application's root lies on the process's line of parents before any process
// of this application (`reached`).
bool belowAnotherApplication(const ProcessTable& table, pid_t pid, const Membership& membership,
                             const std::set<pid_t>& reached) {
    std::set<pid_t> seen;
    // `seen` ends the walk if the parent links loop, and a missing entry or a parent pid of 0 ends
    // it too. `reached` is checked before otherRoots, so a known member's own pid is never
    // excluded.
    for (pid_t at = pid; seen.insert(at).second;) {
        if (reached.contains(at)) {
            return false;
        }
        if (membership.otherRoots.contains(at)) {
            return true;
        }
        const ProcessInfo* info = table.find(at);
        if (info == nullptr || info->parentPid <= 0) {
            return false;
        }
        at = info->parentPid;
    }
    return false;
}

// The application's processes in the table: those of its scope, else the descendants of the
// processes it is known to have (`reached`) and the members of its root's group.
std::vector<ProcessIdentity> members(const ProcessTable& table, const Membership& membership,
                                     const std::set<pid_t>& reached) {
    std::set<pid_t> candidates;
    if (membership.scope) {
        for (const ProcessInfo& process : table.processes()) {
            if (inScope(process.cgroup, *membership.scope)) {
                candidates.insert(process.pid);
            }
        }
    } else {
        // The child map is built once and shared by every tree walked from `reached`.
        const auto children = table.childrenByParent();
        for (const pid_t from : reached) {
            for (const pid_t pid : RunningAppsSampler::tree(from, children)) {
                candidates.insert(pid);
            }
        }
        if (membership.group) {
            for (const ProcessInfo& process : table.processes()) {
                if (process.processGroup == *membership.group) {
                    candidates.insert(process.pid);
                }
            }
        }
    }
    std::vector<ProcessIdentity> found;
    for (const pid_t pid : candidates) {
        const ProcessInfo* process = table.find(pid);
        // The set iterates in pid order, so `found` is in pid order too.
        if (process == nullptr || process->uid != table.user() || process->isZombie() ||
            pid == ::getpid() || membership.otherRoots.contains(pid) ||
            belowAnotherApplication(table, pid, membership, reached)) {
            continue;
        }
        found.push_back({pid, process->startTime});
    }
    return found;
}

} // namespace

std::vector<ProcessIdentity> applicationProcesses(const ProcessTable& table,
                                                  const ProcessIdentity& root,
                                                  const std::vector<RunningApplication>& running) {
    const ProcessInfo* process = table.find(root.pid);
    if (process == nullptr || process->startTime != root.startTime) {
        return {};
    }
    auto found = members(table, membershipOf(*process, running), {root.pid});
    // The root first.
    std::stable_partition(found.begin(), found.end(),
                          [&](const ProcessIdentity& each) { return each == root; });
    return found;
}

bool signalApplication(const ProcessIdentity& root, int signal) {
    ProcessTable table = ProcessTable::read();
    const auto running = runningApplications(table);
    const ProcessInfo* process = table.find(root.pid);
    // The root must still be listed as a running application with the same pid and start time.
    if (process == nullptr || std::none_of(running.begin(), running.end(),
                                           [&](const auto& app) { return app.process == root; })) {
        return false;
    }
    // Membership comes from the first table only; later rounds reuse the same scope, group and
    // other roots.
    const Membership membership = membershipOf(*process, running);
    // When the root cannot be signalled, nothing else is signalled.
    if (!signalProcess(root, signal)) {
        return false;
    }
    std::set<pid_t> reached{root.pid};
    // Keyed by pid and start time, so a reused pid with a new start time counts as a new process.
    std::set<std::pair<pid_t, std::uint64_t>> signalled{{root.pid, root.startTime}};
    const int rounds = signal == SIGKILL ? killRounds : 1;
    for (int round = 0; round < rounds; ++round) {
        if (round > 0) {
            table = ProcessTable::read();
        }
        bool foundMore = false;
        for (const ProcessIdentity& member : members(table, membership, reached)) {
            if (signalled.emplace(member.pid, member.startTime).second) {
                foundMore = true;
                // Only processes that took the signal join `reached`, so the next round follows
                // their children.
                if (signalProcess(member, signal)) {
                    reached.insert(member.pid);
                }
            }
        }
        // Round 0 never stops early. With SIGKILL the loop ends after the first later round that
        // finds nothing new, or after 4 rounds.
        if (!foundMore && round > 0) {
            break;
        }
    }
    // The result is true even if some members could not be signalled.
    return true;
}

} // namespace ferrow
