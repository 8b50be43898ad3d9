/*
 * Finds the user's running applications in a process table by sorting each process into one of
 * three kinds: the root of an ".app" bundle, the root of a systemd desktop application scope, or a
 * process whose program matches an installed desktop entry. runningApplications walks the table in
 * pid order and, for each candidate, reuses a lookup cached in ApplicationLookups under its pid
 * and start time when it was made for the same place. Otherwise it reads the bundle's Info.plist,
 * resolves the scope's desktop entry, or matches the program, and caches the result. Within one
 * listing, bundle and scope results are also shared between processes. isBundleRunning and
 * quitRunningInstances read a fresh table each time and keep no cache.
 */
#include "host/running/RunningApplications.h"

#include "core/Text.h"
#include "host/running/ApplicationProcesses.h"
#include "host/running/OwnApplication.h"

#include "core/Paths.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/PathChecks.h"
#include "platform/plist/PropertyList.h"

#include <algorithm>
#include <csignal>
#include <map>
#include <set>

namespace ferrow {
namespace {

// Wraps a systemd application scope unit name, "app-<...>.scope"; shared by isApplicationScope and
// desktopScopeApp so both cut the same parts.
constexpr std::string_view scopePrefix = "app-", scopeSuffix = ".scope";

struct BundleInfo {
    std::string name;
    std::optional<std::string> bundleID;
};

// Missing or unreadable Info.plist gives an empty name and no id; an empty CFBundleIdentifier is
// kept as no id, and the display name wins over CFBundleName when both are non-empty.
BundleInfo readBundleInfo(const std::string& bundle) {
    BundleInfo info;
    const auto plist = platform::readPropertyList(bundle + "/Contents/Info.plist");
    if (!plist) {
        return info;
    }
    if (auto id = plist->stringFor("CFBundleIdentifier"); id && !id->empty()) {
        info.bundleID = std::move(*id);
    }
    for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
        if (auto name = plist->stringFor(key); name && !name->empty()) {
            info.name = std::move(*name);
            break;
        }
    }
    return info;
}

// systemd writes "-" inside a unit name's parts as "\x2d" (and other bytes likewise).
std::string unescapedUnitPart(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs four characters from i ("\x" plus two hex digits), so "a\x2db" becomes "a-b"; a
        // cut or non-hex escape keeps its backslash as a plain byte.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            const std::string hex(text.substr(i + 2, 2));
            if (hex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
                // i += 3 and the loop's ++i together skip the whole four-character escape.
                out.push_back(static_cast<char>(std::stoi(hex, nullptr, 16)));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<std::string> findDesktopEntry(const std::string& id) {
    // An id with a slash or a leading dot is never joined into a path; the folders are tried in
    // order, dataHome before dataDirs, and the first existing non-folder wins.
    if (id.empty() || id.find('/') != std::string::npos || id.starts_with('.')) {
        return std::nullopt;
    }
    const auto environment = platform::Environment::current();
    std::vector<std::string> folders{environment->dataHome};
    folders.insert(folders.end(), environment->dataDirs.begin(), environment->dataDirs.end());
    for (const auto& folder : folders) {
        const std::string path = folder + "/applications/" + id + ".desktop";
        if (paths::exists(path) && !paths::isDirectory(path)) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

// Scans components from the left and returns at the first one ending in ".app" with at least one
// character before it, so the outermost bundle wins: "/A/Foo.app/Contents/MacOS/Foo" gives
// "/A/Foo.app". The last component is never checked, and a path without a slash gives nothing.
std::optional<std::string> enclosingBundle(std::string_view path) {
    std::size_t start = 0;
    while (start < path.size()) {
        const auto slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            break; // the last component is the executable itself
        }
        const std::string_view component = path.substr(start, slash - start);
        if (component.size() > 4 && component.ends_with(".app")) {
            return std::string(path.substr(0, slash));
        }
        start = slash + 1;
    }
    return std::nullopt;
}

// The size check needs something between "app-" and ".scope", so "app-.scope" is no application
// scope.
bool isApplicationScope(std::string_view cgroup) {
    const std::string unit = paths::lastComponent(cgroup);
    return unit.starts_with(scopePrefix) && unit.ends_with(scopeSuffix) &&
           unit.size() > scopePrefix.size() + scopeSuffix.size();
}

std::optional<DesktopScopeApp> desktopScopeApp(std::string_view cgroup) {
    if (!isApplicationScope(cgroup)) {
        return std::nullopt;
    }
    const std::string unit = paths::lastComponent(cgroup);
    constexpr std::string_view prefix = scopePrefix, suffix = scopeSuffix;
    std::string_view core(unit);
    // Example: "app-gnome-org.gnome.Terminal-1234.scope" leaves "gnome-org.gnome.Terminal-1234",
    // and cutting at the last dash leaves "gnome-org.gnome.Terminal"; a dash only at position 0 is
    // not cut.
    core = core.substr(prefix.size(), core.size() - prefix.size() - suffix.size());
    // "<launcher>-<id>-<random>" or "<id>-<random>": the random part goes first.
    if (const auto dash = core.rfind('-'); dash != std::string_view::npos && dash > 0) {
        core = core.substr(0, dash);
    }
    std::vector<std::string> candidates{unescapedUnitPart(core)};
    const auto dash = core.find('-');
    // The second candidate drops everything up to the first dash ("org.gnome.Terminal" in the
    // example), taken only when something follows that dash.
    if (dash != std::string_view::npos && dash + 1 < core.size()) {
        candidates.push_back(unescapedUnitPart(core.substr(dash + 1)));
    }
    // Both candidates are unescaped before the search; the first that names an existing entry
    // gives the id, the entry path and the entry's Name ("" when it has none).
    for (const auto& candidate : candidates) {
        if (auto entry = findDesktopEntry(candidate)) {
            return DesktopScopeApp{candidate, entry,
                                   platform::desktopEntryName(*entry).value_or(std::string())};
        }
    }
    // No entry: a launcher prefix has no dots, an application id usually has.
    const bool launcherFirst =
        candidates.size() > 1 && core.substr(0, dash).find('.') == std::string_view::npos;
    // Without an entry, a first part with no dot ("gnome") is taken for a launcher and the second
    // candidate becomes the id; otherwise the whole core is the id.
    return DesktopScopeApp{launcherFirst ? candidates[1] : candidates[0], std::nullopt, {}};
}

std::vector<RunningApplication> runningApplications(const ProcessTable& table) {
    ApplicationLookups lookups;
    return runningApplications(table, lookups);
}

std::vector<RunningApplication> runningApplications(const ProcessTable& table,
                                                    ApplicationLookups& lookups) {
    std::vector<RunningApplication> apps;
    std::map<std::pair<pid_t, std::uint64_t>, ApplicationLookups::Found> found;
    // The lookup made for this process in an earlier listing when it was made for the same
    // place, else `look()`; kept for the next listing.
    const auto lookUp = [&](const ProcessInfo& process, const std::string& place, auto look) {
        // Results go into the new `found` map, which replaces lookups.found_ at the end, so
        // lookups of processes not reached in this listing are dropped. The returned reference
        // stays valid because std::map does not move elements on later inserts.
        const std::pair key{process.pid, process.startTime};
        const auto earlier = lookups.found_.find(key);
        ApplicationLookups::Found result;
        if (earlier != lookups.found_.end() && earlier->second.place == place) {
            result = std::move(earlier->second);
        } else {
            result = look();
            result.place = place;
        }
        return found.insert_or_assign(key, std::move(result)).first->second;
    };
    std::map<std::string, BundleInfo> bundles;
    std::map<std::string, std::optional<DesktopScopeApp>> scopes;
    std::set<std::string> listedScopes;
    // Entries installed, changed or removed since the last listing: every process is looked up
    // again by its program.
    if (lookups.programs_ && !lookups.programs_->isCurrent()) {
        // When the entries changed, only lookups made by program are dropped, so those processes
        // are matched again; bundle and scope lookups are kept.
        lookups.programs_.reset();
        std::erase_if(lookups.found_, [](const auto& each) { return each.second.byProgram; });
    }
    // The desktop entries' programs, read only when a process needs them.
    const auto programs = [&]() -> const DesktopPrograms& {
        // The entries are read at most once while they stay current, and only when a process needs
        // them.
        if (!lookups.programs_) {
            lookups.programs_ = std::make_shared<const DesktopPrograms>(DesktopPrograms::read());
        }
        return *lookups.programs_;
    };
    const auto own = ownApplication();
    for (const ProcessInfo& process : table.processes()) {
        // Processes of other users and zombies are never listed.
        if (process.uid != table.user() || process.isZombie()) {
            continue;
        }
        if (own && process.pid == own->pid) {
            // This program is listed under its own id however it was started.
            apps.push_back({{process.pid, process.startTime}, own->name, own->id, std::nullopt});
            continue;
        }
        // The parent is null when its pid is not in the table; each check below then treats the
        // process as a root.
        const ProcessInfo* parent = table.find(process.parentPid);
        const auto bundle = enclosingBundle(process.executable);
        if (bundle) {
            // Compares optionals: a parent in a different bundle or in no bundle lets this process
            // count as the bundle's root.
            if (parent && enclosingBundle(parent->executable) == bundle) {
                continue; // a helper of the same bundle
            }
            const auto& app = lookUp(process, *bundle, [&] {
                // Each bundle's Info.plist is read once per listing, however many root processes
                // share it.
                auto known = bundles.find(*bundle);
                if (known == bundles.end()) {
                    known = bundles.emplace(*bundle, readBundleInfo(*bundle)).first;
                }
                ApplicationLookups::Found entry;
                entry.name = known->second.name;
                entry.bundleID = known->second.bundleID;
                entry.bundleURL = *bundle;
                return entry;
            });
            apps.push_back(
                {{process.pid, process.startTime}, app.name, app.bundleID, app.bundleURL});
            continue;
        }
        if (!isApplicationScope(process.cgroup)) {
            // Started otherwise than as a desktop application: known by its program.
            // A shell started by a shell may be running an entry's command line.
            if (process.executable.empty() || (parent && parent->executable == process.executable &&
                                               !DesktopPrograms::isShell(process.executable))) {
                // A shell run by a shell is not skipped, because the inner one may be running an
                // entry's command line.
                continue; // unreadable, or a helper running the same program
            }
            const auto& app = lookUp(process, process.executable, [&] {
                ApplicationLookups::Found entry;
                entry.byProgram = true;
                const auto* program = programs().find(process.executable);
                // For a shell whose path matches no entry, its arguments are matched against the
                // entries' shell command lines.
                if (!program && DesktopPrograms::isShell(process.executable)) {
                    program = programs().findShellCommand(processArguments(process.pid));
                }
                if (program) {
                    entry.name = program->name;
                    entry.bundleID = program->id;
                    entry.bundleURL = program->entryPath;
                } else {
                    // A process matching no entry is cached as no application, so it is not
                    // matched again while it runs, and it is not listed.
                    entry.isApplication = false;
                }
                return entry;
            });
            // The program of an entry's shell line, run by the shell listed for that entry.
            const auto parentApp =
                parent ? found.find({parent->pid, parent->startTime}) : found.end();
            // Only processes handled earlier in this listing are in `found`; a child of such a
            // parent with the same entry is not listed a second time.
            const bool startedByItsShell = parentApp != found.end() &&
                                           parentApp->second.isApplication &&
                                           parentApp->second.bundleURL == app.bundleURL;
            if (app.isApplication && !startedByItsShell) {
                apps.push_back(
                    {{process.pid, process.startTime}, app.name, app.bundleID, app.bundleURL});
            }
            continue;
        }
        // One application a scope: its first process outside its parent's cgroup (a helper that
        // left the tree stays in the scope, part of the same application).
        if ((parent && parent->cgroup == process.cgroup) || listedScopes.contains(process.cgroup)) {
            continue;
        }
        // Marks the scope as listed, so a second process whose parent lies outside the scope is
        // not listed again.
        listedScopes.insert(process.cgroup);
        // The scope's result is shared within the listing; `known` is captured by reference, so
        // the lookup can fill it in.
        auto known = scopes.find(process.cgroup);
        const auto& app = lookUp(process, process.cgroup, [&] {
            if (known == scopes.end()) {
                known = scopes.emplace(process.cgroup, desktopScopeApp(process.cgroup)).first;
            }
            ApplicationLookups::Found entry;
            if (const auto& scope = known->second) {
                entry.name = scope->name;
                // An empty scope id becomes no bundle id.
                entry.bundleID = scope->id.empty() ? std::nullopt : std::optional(scope->id);
                entry.bundleURL = scope->entryPath;
            } else {
                entry.isApplication = false;
            }
            return entry;
        });
        if (app.isApplication) {
            apps.push_back(
                {{process.pid, process.startTime}, app.name, app.bundleID, app.bundleURL});
        }
    }
    // Replacing the map drops entries of processes that are gone or were not reached in this
    // listing.
    lookups.found_ = std::move(found);
    return apps;
}

std::vector<RunningApplication> runningApplications() {
    return runningApplications(ProcessTable::read());
}

// Builds a full listing from a fresh table each call; an empty id returns false at once.
bool isBundleRunning(std::string_view bundleID) {
    if (bundleID.empty()) {
        return false;
    }
    for (const auto& app : runningApplications()) {
        if (app.bundleID == bundleID) {
            return true;
        }
    }
    return false;
}

std::size_t quitRunningInstances(std::string_view bundleID) {
    if (bundleID.empty()) {
        return 0;
    }
    std::size_t asked = 0;
    for (const auto& app : runningApplications()) {
        // Counts an instance only when signalApplication reports success for it; an instance whose
        // process has been replaced is not counted.
        if (app.bundleID == bundleID && signalApplication(app.process, SIGTERM)) {
            ++asked;
        }
    }
    return asked;
}

} // namespace ferrow
