#pragma once

#include "host/running/DesktopPrograms.h"
#include "host/running/ProcessTable.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferrow {

// One running application of the user: the root process of an application bundle (a process
// whose executable lies inside an ".app" folder and whose parent is not of the same bundle), the
// root process of a desktop application scope ("app-<launcher>-<id>-<n>.scope": its first
// process outside its parent's cgroup, one application a scope), or, outside such a scope, a
// process running the program of an installed desktop entry (see DesktopPrograms) whose parent
// runs another program.
struct RunningApplication {
    ProcessIdentity process;
    std::string name;                     // from Info.plist or the desktop entry; "" when none
    std::optional<std::string> bundleID;  // CFBundleIdentifier, or the desktop entry's id
    std::optional<std::string> bundleURL; // the ".app" folder, or the desktop entry file
};

// What listings found out about application processes from their bundles and desktop entries,
// kept from one listing to the next: a process that is still the same (pid and start time) in the
// same bundle or application scope is not looked up again. Entries of processes that a listing
// no longer shows as applications are dropped.
class ApplicationLookups {
public:
    struct Found {
        std::string place; // the bundle folder or the cgroup the lookup was made for
        std::string name;
        std::optional<std::string> bundleID;
        std::optional<std::string> bundleURL;
        bool isApplication = true; // false for a cgroup that is no application scope
        bool byProgram = false;    // made by the program, against the desktop entries' programs
    };

    std::size_t size() const { return found_.size(); }

private:
    friend std::vector<RunningApplication> runningApplications(const ProcessTable& table,
                                                               ApplicationLookups& lookups);
    std::map<std::pair<pid_t, std::uint64_t>, Found> found_;
    // The desktop entries' programs, read again once an application folder changes.
    std::shared_ptr<const DesktopPrograms> programs_;
};

// The running applications of the table's user, in pid order. Zombies are left out.
std::vector<RunningApplication> runningApplications(const ProcessTable& table);
std::vector<RunningApplication> runningApplications(const ProcessTable& table,
                                                    ApplicationLookups& lookups);
// The same for the processes the environment's process root shows now.
std::vector<RunningApplication> runningApplications();

// Whether any running application has exactly this bundle identifier (case-sensitive); an empty
// identifier never matches.
bool isBundleRunning(std::string_view bundleID);

// Asks every running instance of the bundle identifier to quit (SIGTERM to each of its processes,
// see applicationProcesses, delivered only to the very processes just found); returns how many
// instances were asked successfully.
std::size_t quitRunningInstances(std::string_view bundleID);

// Whether the cgroup is a desktop application scope ("app-<...>.scope"): every process in it
// belongs to that one application.
bool isApplicationScope(std::string_view cgroup);

// The outermost ".app" folder that holds `path`, or nothing.
std::optional<std::string> enclosingBundle(std::string_view path);

// The desktop entry id named by a systemd application scope's cgroup path, with the path of the
// entry when one exists in the XDG application folders; nothing when the cgroup is not an
// application scope.
struct DesktopScopeApp {
    std::string id;
    std::optional<std::string> entryPath;
    std::string name; // the entry's Name, or ""
};
std::optional<DesktopScopeApp> desktopScopeApp(std::string_view cgroup);

} // namespace ferrow
