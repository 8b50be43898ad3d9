#include "host/maintenance/LinuxMaintenance.h"

#include "host/shell/Shell.h"
#include "platform/fs/PathChecks.h"

namespace ferrow {
namespace {

// The installed program of a command name, quoted for the shell, or nothing.
std::optional<std::string> program(const platform::Environment& environment,
                                   const std::string& name) {
    const std::string path = environment.command(name);
    return isProgram(path) ? std::optional(Shell::quote(path)) : std::nullopt;
}

TaskCommands as(bool needsAdmin, std::vector<std::string> commands) {
    return {needsAdmin, std::move(commands)};
}

} // namespace

std::optional<TaskCommands> linuxCommands(const std::string& id,
                                          const platform::Environment& environment) {
    if (id == "dns") {
        // systemd-resolved's cache; flushing it is an administrator's action.
        if (const auto resolvectl = program(environment, "resolvectl")) {
            return as(true, {*resolvectl + " flush-caches"});
        }
    } else if (id == "purge") {
        // Written-back pages first, then the kernel drops its clean page, dentry and inode caches.
        const std::string dropCaches = environment.procRoot + "/sys/vm/drop_caches";
        const auto sync = program(environment, "sync");
        if (sync && paths::exists(dropCaches)) {
            return as(true, {*sync + " && echo 3 > " + Shell::quote(dropCaches)});
        }
    } else if (id == "spotlight") {
        // The search index belongs to the user's session: reset as the user, never as root.
        for (const char* name : {"localsearch", "tracker3"}) {
            if (const auto indexer = program(environment, name)) {
                return as(false, {*indexer + " reset --filesystem"});
            }
        }
    } else if (id == "launchservices") {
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
            return as(false, std::move(commands));
        }
    } else if (id == "fonts") {
        if (const auto fcCache = program(environment, "fc-cache")) {
            return as(false, {*fcCache + " -f"});
        }
    }
    return std::nullopt;
}

} // namespace ferrow
