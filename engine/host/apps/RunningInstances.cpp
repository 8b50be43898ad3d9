#include "host/apps/AppBundle.h"
#include "host/apps/AppInventory.h"
#include "host/apps/AppText.h"
#include "host/running/ProcessTable.h"
#include "host/walker/Paths.h"

#include <map>

#include <csignal>

namespace ferrow {
namespace {

// The innermost application bundle holding `executable`, or "" when it lies in none.
std::string enclosingBundle(const std::string& executable) {
    for (std::string folder = url::parent(executable); folder != "/";
         folder = url::parent(folder)) {
        if (apptext::hasExtension(folder, "app")) {
            return folder;
        }
    }
    return {};
}

// The user's live processes that run inside a bundle with the identifier `bundleID`.
std::map<pid_t, const ProcessInfo*> processesOf(const ProcessTable& table,
                                                const std::string& bundleID) {
    std::map<pid_t, const ProcessInfo*> matches;
    if (bundleID.empty()) {
        return matches;
    }
    std::map<std::string, bool> bundleMatches; // bundle path -> identifier equal
    for (const ProcessInfo& process : table.processes()) {
        if (process.uid != table.user() || process.isZombie() || process.executable.empty()) {
            continue;
        }
        const std::string bundle = enclosingBundle(process.executable);
        if (bundle.empty()) {
            continue;
        }
        auto known = bundleMatches.find(bundle);
        if (known == bundleMatches.end()) {
            const auto opened = AppBundle::open(bundle);
            known = bundleMatches.emplace(bundle, opened && opened->identifier == bundleID).first;
        }
        if (known->second) {
            matches.emplace(process.pid, &process);
        }
    }
    return matches;
}

} // namespace

bool AppInventory::isRunning(const InstalledApp& app) {
    return !processesOf(ProcessTable::read(), app.bundleID).empty();
}

int AppInventory::quitRunningInstances(const InstalledApp& app) {
    const ProcessTable table = ProcessTable::read();
    const auto processes = processesOf(table, app.bundleID);
    int asked = 0;
    for (const auto& [pid, process] : processes) {
        if (processes.contains(process->parentPid)) {
            continue; // a child of an instance: the instance ends it
        }
        if (signalProcess(ProcessIdentity{pid, process->startTime}, SIGTERM)) {
            ++asked;
        }
    }
    return asked;
}

} // namespace ferrow
