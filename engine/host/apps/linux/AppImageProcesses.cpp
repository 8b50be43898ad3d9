/*
 * Finds the user's processes that run a given AppImage and asks them to quit. appImageProcesses
 * reads one process table snapshot and keeps the user's live processes that run the file, by
 * executable or by the APPIMAGE variable. It takes as roots those whose parent is not matched, and
 * widens a root that is a running application to that application's processes. quitAppImage sends
 * SIGTERM to each identity gathered there, a pid with its start time, and counts only the roots.
 */
#include "host/apps/linux/LinuxApps.h"
#include "host/running/ApplicationProcesses.h"
#include "host/running/ProcessReader.h"
#include "host/running/RunningApplications.h"
#include "platform/Environment.h"
#include "platform/fs/RealPath.h"

#include <algorithm>
#include <csignal>
#include <set>

#include <unistd.h>

namespace ferrow::linuxapps {
namespace {

// Whether the process runs the AppImage: its executable is the file, or its environment names it.
// The runtime sets "APPIMAGE" to the file's real path; another spelling of it is resolved.
bool runsAppImage(ProcessReader& reader, const ProcessInfo& process, const std::string& target) {
    if (process.executable == target) {
        return true;
    }
    const auto named = reader.environmentValue(process.pid, "APPIMAGE");
    if (!named || named->empty()) {
        return false;
    }
    return *named == target || platform::realPath(*named) == target;
}

} // namespace

AppImageProcesses appImageProcesses(const std::string& appImage) {
    const auto environment = platform::Environment::current();
    // When the path cannot be resolved, the path as given is the target, so processes naming it
    // exactly still match.
    const std::string target = platform::realPath(appImage).value_or(appImage);
    ProcessReader reader(environment->procRoot, environment->uid);
    const ProcessTable table = reader.table();
    std::set<pid_t> matching;
    for (const ProcessInfo& process : table.processes()) {
        // Leaving out getpid keeps this program out of the result, and out of quitAppImage's
        // signals, even when it runs the file itself.
        if (process.uid == table.user() && !process.isZombie() && process.pid != ::getpid() &&
            runsAppImage(reader, process, target)) {
            matching.insert(process.pid);
        }
    }
    AppImageProcesses found;
    if (matching.empty()) {
        return found;
    }
    const auto running = runningApplications(table);
    std::set<pid_t> members(matching);
    for (const pid_t pid : matching) {
        const ProcessInfo* process = table.find(pid);
        // A match whose parent also matches is part of the same instance. With matches 100 and
        // 105, where 105's parent is 100, only 100 becomes a root.
        if (matching.contains(process->parentPid)) {
            continue;
        }
        const ProcessIdentity root{pid, process->startTime};
        found.roots.push_back(root);
        // An application of its own (started from its desktop entry): everything quitting it
        // reaches. Inside another application's scope only the AppImage's own processes count.
        if (std::any_of(running.begin(), running.end(),
                        [&](const RunningApplication& app) { return app.process == root; })) {
            for (const ProcessIdentity& member : applicationProcesses(table, root, running)) {
                members.insert(member.pid);
            }
        }
    }
    // Roots go first; members is a std::set, so the rest follow in ascending pid order, and the
    // find skips a root met again among the members.
    found.processes = found.roots;
    for (const pid_t pid : members) {
        const ProcessIdentity member{pid, table.find(pid)->startTime};
        if (std::find(found.roots.begin(), found.roots.end(), member) == found.roots.end()) {
            found.processes.push_back(member);
        }
    }
    return found;
}

int quitAppImage(const std::string& appImage) {
    const AppImageProcesses found = appImageProcesses(appImage);
    int asked = 0;
    for (const ProcessIdentity& process : found.processes) {
        const bool delivered = signalProcess(process, SIGTERM);
        // Only delivered signals to roots are counted. An instance of a runtime and three helpers
        // gets four signals but counts as one.
        if (delivered &&
            std::find(found.roots.begin(), found.roots.end(), process) != found.roots.end()) {
            ++asked;
        }
    }
    return asked;
}

} // namespace ferrow::linuxapps
