#include "host/maintenance/LinuxMaintenance.h"

#include "host/shell/Shell.h"
#include "host/walker/Paths.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

bool isProgram(const std::string& path) {
    struct stat status {};
    return !path.empty() && path.front() == '/' && ::stat(path.c_str(), &status) == 0 &&
           S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The installed program of a command name, quoted for the shell, or nothing.
std::optional<std::string> program(const platform::Environment& environment,
                                   const std::string& name) {
    const std::string path = environment.command(name);
    return isProgram(path) ? std::optional(Shell::quote(path)) : std::nullopt;
}

// Whether every command line of the task starts with a program installed here.
bool runsHere(const MaintenanceTask& task, const platform::Environment& environment) {
    return !task.commands.empty() &&
           std::ranges::all_of(task.commands, [&](const std::string& command) {
               return isProgram(environment.systemLibraryRoot +
                                command.substr(0, command.find(' ')));
           });
}

MaintenanceTask with(MaintenanceTask task, bool needsAdmin, std::vector<std::string> commands) {
    task.needsAdmin = needsAdmin;
    task.commands = std::move(commands);
    return task;
}

} // namespace

std::optional<MaintenanceTask> linuxTask(const MaintenanceTask& task,
                                         const platform::Environment& environment) {
    if (task.id == "dns") {
        // systemd-resolved's cache; flushing it is an administrator's action.
        if (const auto resolvectl = program(environment, "resolvectl")) {
            return with(task, true, {*resolvectl + " flush-caches"});
        }
    } else if (task.id == "purge") {
        // Written-back pages first, then the kernel drops its clean page, dentry and inode caches.
        const std::string dropCaches = environment.procRoot + "/sys/vm/drop_caches";
        const auto sync = program(environment, "sync");
        if (sync && paths::exists(dropCaches)) {
            return with(task, true, {*sync + " && echo 3 > " + Shell::quote(dropCaches)});
        }
    } else if (task.id == "spotlight") {
        // The search index belongs to the user's session: reset as the user, never as root.
        for (const char* name : {"localsearch", "tracker3"}) {
            if (const auto indexer = program(environment, name)) {
                return with(task, false, {*indexer + " reset --filesystem"});
            }
        }
    } else if (task.id == "launchservices") {
        // The user's own application entries and file types; the system's are the package
        // manager's to rebuild.
        std::vector<std::string> commands;
        const std::string applications = environment.dataHome + "/applications";
        const std::string mime = environment.dataHome + "/mime";
        const auto desktop = program(environment, "update-desktop-database");
        if (desktop && paths::isDirectory(applications)) {
            commands.push_back(*desktop + " " + Shell::quote(applications));
        }
        const auto types = program(environment, "update-mime-database");
        if (types && paths::isDirectory(mime + "/packages")) {
            commands.push_back(*types + " " + Shell::quote(mime));
        }
        if (!commands.empty()) {
            return with(task, false, std::move(commands));
        }
    } else if (task.id == "fonts") {
        if (const auto fcCache = program(environment, "fc-cache")) {
            return with(task, false, {*fcCache + " -f"});
        }
    }
    return std::nullopt;
}

std::vector<MaintenanceTask> offeredHere(std::vector<MaintenanceTask> table,
                                         const platform::Environment& environment) {
    std::vector<MaintenanceTask> offered;
    for (auto& task : table) {
        if (runsHere(task, environment)) {
            offered.push_back(std::move(task));
        } else if (auto counterpart = linuxTask(task, environment)) {
            offered.push_back(std::move(*counterpart));
        }
    }
    return offered;
}

} // namespace ferrow
