#include "host/launch/LinuxLaunchItems.h"

#include "core/Text.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/shell/AdminRunner.h"
#include "host/shell/Shell.h"
#include "host/trash/Trasher.h"
#include "host/walker/Paths.h"
#include "platform/Environment.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/RealPath.h"
#include "platform/process/ProgramSearch.h"
#include "platform/trash/FileOps.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace ferrow::linuxlaunch {
namespace {

using Domain = LaunchItem::Domain;
using platform::KeyFile;

constexpr double queryTimeout = 10;
constexpr double commandTimeout = 120;
constexpr std::int64_t recordedSize = 4096;
constexpr std::string_view entryGroup = "Desktop Entry";
constexpr std::string_view unitSuffix = ".service";

std::string systemctl() {
    return platform::Environment::current()->command("systemctl");
}

std::string userUnitFolder() {
    return paths::appending(platform::Environment::current()->configHome, "systemd/user");
}

std::string userAutostartFolder() {
    return paths::appending(platform::Environment::current()->configHome, "autostart");
}

// A service unit name that systemctl takes as one unit: no template, no path, no option.
bool isServiceName(const std::string& name) {
    return name.size() > unitSuffix.size() && name.ends_with(unitSuffix) &&
           name.find('@') == std::string::npos && linuxapps::isSafeToolName(name);
}

bool isRegularFile(const std::string& path, bool followLinks) {
    struct stat status {};
    const int result = followLinks ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
    return result == 0 && S_ISREG(status.st_mode);
}

// The permission bits of a file, for the copy that replaces it; those of a desktop entry
// (readable by all) when it cannot be read.
unsigned permissionsOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777U : 0644U;
}

bool isLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// "name state ..." lines of "systemctl list-unit-files": unit -> state.
std::map<std::string, std::string> unitStates(bool user) {
    std::vector<std::string> arguments;
    if (user) {
        arguments.push_back("--user");
    }
    arguments.insert(arguments.end(),
                     {"list-unit-files", "--type=service", "--no-legend", "--no-pager"});
    return parseUnitStates(Shell::run(systemctl(), arguments, queryTimeout).out);
}

// The user's running units, from "systemctl --user list-units".
std::set<std::string> activeUserUnits() {
    const auto output = Shell::run(systemctl(),
                                   {"--user", "list-units", "--type=service", "--state=active",
                                    "--no-legend", "--no-pager", "--plain"},
                                   queryTimeout);
    return parseActiveUnits(output.out);
}

bool isDisabledState(const std::string& state) {
    return state == "disabled" || state.starts_with("masked");
}

// A folder of links that enable the units they name ("default.target.wants").
bool isEnablingFolder(const std::string& name) {
    return name.ends_with(".wants") || name.ends_with(".requires");
}

// Units linked from the folder's ".wants" and ".requires" folders: the ones it enables.
std::set<std::string> wantedUnits(const std::string& folder) {
    std::set<std::string> wanted;
    for (const std::string& name : apptext::entryNames(folder)) {
        if (isEnablingFolder(name)) {
            for (const std::string& unit : apptext::entryNames(paths::appending(folder, name))) {
                wanted.insert(unit);
            }
        }
    }
    return wanted;
}

bool isDisabled(const std::string& unit, const std::map<std::string, std::string>& states,
                const std::set<std::string>& wanted) {
    const auto state = states.find(unit);
    return state == states.end() ? !wanted.contains(unit) : isDisabledState(state->second);
}

// The program of the job's command line: its path, or the bare name that no program folder
// holds.
void setProgram(LaunchItem& item, const std::optional<std::string>& command) {
    const auto program = command ? platform::commandProgram(*command) : std::nullopt;
    if (!program) {
        return;
    }
    item.program = platform::findProgram(*program);
    const bool bareName = !program->empty() && program->find_first_of("/%") == std::string::npos;
    if (!item.program && bareName) {
        item.uninstalledProgram = *program;
    }
}

LaunchItem unitItem(const std::string& path, const std::string& unit, const KeyFile& file,
                    Domain domain) {
    LaunchItem item;
    item.url = path;
    item.label = unit;
    item.name = unit.substr(0, unit.size() - unitSuffix.size());
    item.domain = domain;
    item.source = LaunchItem::Source::systemd;
    const auto starts = file.values("Service", "ExecStart");
    if (!starts.empty()) {
        setProgram(item, starts.front());
    }
    const std::string restart = file.value("Service", "Restart").value_or("no");
    item.keepAlive = restart == "always";
    return item;
}

void appendUserUnits(std::vector<LaunchItem>& items) {
    const std::string folder = userUnitFolder();
    const auto names = apptext::entryNames(folder);
    if (names.empty()) {
        return;
    }
    const auto states = unitStates(true);
    const auto active = activeUserUnits();
    const auto wanted = wantedUnits(folder);
    for (const std::string& unit : names) {
        const std::string path = paths::appending(folder, unit);
        // The user's own units only: a link there points at a unit someone else installed.
        if (!isServiceName(unit) || !isRegularFile(path, false)) {
            continue;
        }
        const auto file = KeyFile::read(path, KeyFile::Syntax::unitFile);
        if (!file) {
            continue;
        }
        LaunchItem item = unitItem(path, unit, *file, Domain::userAgent);
        item.isDisabled = isDisabled(unit, states, wanted);
        item.runAtLoad = !item.isDisabled;
        item.isLoaded = active.contains(unit);
        items.push_back(std::move(item));
    }
}

// The path of the unit in the first of the folders that holds it (a file or a link).
std::optional<std::string> unitPath(const std::vector<std::string>& folders,
                                    const std::string& unit) {
    for (const std::string& folder : folders) {
        const std::string path = paths::appending(folder, unit);
        if (paths::exists(path) || isLink(path)) {
            return path;
        }
    }
    return std::nullopt;
}

// When the unit at `path` is a link to a unit file of another name (an alias): that unit's name
// and file. Nothing for a unit file, a link to a file of the same name (a linked unit) or one to
// anything but a service (a masked unit's /dev/null).
std::optional<std::pair<std::string, std::string>> aliasedUnit(const std::string& path,
                                                               const std::string& unit) {
    if (!isLink(path)) {
        return std::nullopt;
    }
    auto target = platform::realPath(path);
    if (!target) {
        return std::nullopt;
    }
    std::string name = paths::lastComponent(*target);
    if (name == unit || !isServiceName(name)) {
        return std::nullopt;
    }
    return std::pair{std::move(name), std::move(*target)};
}

void appendSystemServices(std::vector<LaunchItem>& items) {
    const auto& folders = platform::Environment::current()->systemUnitFolders;
    if (folders.empty()) {
        return;
    }
    const auto states = unitStates(false);
    auto wanted = wantedUnits(folders.front());
    // The services the system can start: those it reports as enabled or disabled, the ones the
    // administrator put in the first folder, and the ones that folder enables.
    std::set<std::string> units;
    for (const auto& [unit, state] : states) {
        if (state == "enabled" || state == "disabled") {
            units.insert(unit);
        }
    }
    for (const std::string& name : apptext::entryNames(folders.front())) {
        units.insert(name);
    }
    units.insert(wanted.begin(), wanted.end());
    // An alias is the unit it leads to, listed once under that unit's own name and enabled when
    // its alias is wanted.
    std::map<std::string, std::string> realUnits; // unit -> its file, as the first folder has it
    for (const std::string& unit : units) {
        const auto path = isServiceName(unit) ? unitPath(folders, unit) : std::nullopt;
        if (!path) {
            continue;
        }
        const auto real = aliasedUnit(*path, unit);
        if (!real) {
            realUnits.insert_or_assign(unit, *path);
            continue;
        }
        realUnits.try_emplace(real->first, unitPath(folders, real->first).value_or(real->second));
        if (wanted.contains(unit)) {
            wanted.insert(real->first);
        }
    }
    for (const auto& [unit, path] : realUnits) {
        // The first folder holding the unit decides; a masked one (a link to /dev/null) cannot be
        // switched on and is left out.
        if (const auto file = isRegularFile(path, true)
                                  ? KeyFile::read(path, KeyFile::Syntax::unitFile)
                                  : std::nullopt) {
            LaunchItem item = unitItem(path, unit, *file, Domain::globalDaemon);
            item.isDisabled = isDisabled(unit, states, wanted);
            item.runAtLoad = !item.isDisabled;
            items.push_back(std::move(item));
        }
    }
}

// An autostart entry's state: switched off by "Hidden=true" or by the desktop's own
// "X-GNOME-Autostart-enabled=false".
bool entryDisabled(const KeyFile& file) {
    return platform::desktopBoolean(file.value(entryGroup, "Hidden")) ||
           file.value(entryGroup, "X-GNOME-Autostart-enabled") == "false";
}

std::optional<LaunchItem> autostartItem(const std::string& path, const std::string& fileName,
                                        const std::string& effective, Domain domain) {
    const auto file = KeyFile::read(effective, KeyFile::Syntax::desktopEntry);
    if (!file || !file->hasGroup(entryGroup) ||
        file->value(entryGroup, "Type").value_or("Application") != "Application") {
        return std::nullopt;
    }
    LaunchItem item;
    item.url = path;
    item.label = fileName.substr(0, fileName.size() - 8);
    if (auto name = platform::desktopEntryName(*file, entryGroup)) {
        item.name = std::move(*name);
    }
    setProgram(item, file->value(entryGroup, "Exec"));
    item.domain = domain;
    item.source = LaunchItem::Source::autostart;
    item.isDisabled = entryDisabled(*file);
    item.runAtLoad = !item.isDisabled;
    return item;
}

bool isEntryName(const std::string& name) {
    return name.size() > 8 && name.ends_with(".desktop");
}

void appendAutostartEntries(std::vector<LaunchItem>& items) {
    const std::string userFolder = userAutostartFolder();
    std::set<std::string> userNames;
    for (const std::string& name : apptext::entryNames(userFolder)) {
        if (isEntryName(name) && isRegularFile(paths::appending(userFolder, name), false)) {
            userNames.insert(name);
        }
    }
    // System entries: the first config folder holding a name wins; a user entry of the same
    // name decides its state.
    std::set<std::string> systemNames;
    for (const std::string& dir : platform::Environment::current()->configDirs) {
        const std::string folder = paths::appending(dir, "autostart");
        for (const std::string& name : apptext::entryNames(folder)) {
            const std::string path = paths::appending(folder, name);
            if (!isEntryName(name) || systemNames.contains(name) || !isRegularFile(path, true)) {
                continue;
            }
            systemNames.insert(name);
            const std::string effective =
                userNames.contains(name) ? paths::appending(userFolder, name) : path;
            if (auto item = autostartItem(path, name, effective, Domain::globalAgent)) {
                items.push_back(std::move(*item));
            }
        }
    }
    for (const std::string& name : userNames) {
        if (systemNames.contains(name)) {
            continue;
        }
        const std::string path = paths::appending(userFolder, name);
        if (auto item = autostartItem(path, name, path, Domain::userAgent)) {
            items.push_back(std::move(*item));
        }
    }
}

// The links of the unit folder that belong to one of its units: those in its ".wants" and
// ".requires" folders that enable the unit (named after it or leading to its file), and its
// aliases beside it (links leading to its file).
std::vector<std::string> linksOfUnit(const std::string& folder, const std::string& unit) {
    const auto unitFile = platform::realPath(paths::appending(folder, unit));
    const auto leadsToUnit = [&](const std::string& path) {
        return isLink(path) && unitFile && platform::realPath(path) == unitFile;
    };
    std::vector<std::string> links;
    for (const std::string& name : apptext::entryNames(folder)) {
        const std::string path = paths::appending(folder, name);
        if (!isEnablingFolder(name)) {
            if (name != unit && leadsToUnit(path)) {
                links.push_back(path);
            }
            continue;
        }
        for (const std::string& entry : apptext::entryNames(path)) {
            const std::string link = paths::appending(path, entry);
            if ((entry == unit && isLink(link)) || leadsToUnit(link)) {
                links.push_back(link);
            }
        }
    }
    return links;
}

void requireServiceName(const LaunchItem& item) {
    if (!isServiceName(item.label)) {
        throw AdminRunner::Failure::failed("The unit's name cannot be passed to systemctl.");
    }
}

void switchUnit(bool enabled, const LaunchItem& item) {
    requireServiceName(item);
    const std::string verb = enabled ? "enable" : "disable";
    if (LaunchItem::needsAdmin(item.domain)) {
        AdminRunner::run({Shell::quote(systemctl()) + " " + verb + " " + Shell::quote(item.label)},
                         "Brimvale needs your password to change a background daemon.");
        return;
    }
    const auto output = Shell::run(systemctl(), {"--user", verb, item.label}, commandTimeout);
    if (!output.succeeded()) {
        throw AdminRunner::Failure::failed(output.err.empty() ? "systemctl could not " + verb +
                                                                    " " + item.label + "."
                                                              : output.err);
    }
}

// The entry's text with its state set; "X-GNOME-Autostart-enabled" follows when it is written.
std::string switchedEntry(const std::string& text, bool enabled) {
    std::string result = platform::withKey(text, entryGroup, "Hidden", enabled ? "false" : "true");
    const KeyFile file = KeyFile::parse(text, KeyFile::Syntax::desktopEntry);
    if (enabled && file.value(entryGroup, "X-GNOME-Autostart-enabled")) {
        result = platform::withKey(result, entryGroup, "X-GNOME-Autostart-enabled", "true");
    }
    return result;
}

void switchEntry(bool enabled, const LaunchItem& item) {
    const std::string fileName = paths::lastComponent(item.url);
    if (!isEntryName(fileName) || fileName.find('/') != std::string::npos) {
        throw AdminRunner::Failure::failed("The autostart entry's name is not usable.");
    }
    const std::string folder = userAutostartFolder();
    const std::string target = paths::appending(folder, fileName);
    // A system entry is switched by the user's copy of it, made from the entry on first use.
    const std::string source =
        item.domain == Domain::userAgent || isRegularFile(target, false) ? target : item.url;
    const auto text = KeyFile::readText(source);
    if (!text) {
        throw AdminRunner::Failure::failed("Could not read " + paths::abbreviatedPath(source) +
                                           ".");
    }
    std::error_code error = platform::makeFolders(folder);
    if (!error) {
        error = platform::writeFileAtomically(target, switchedEntry(*text, enabled),
                                              permissionsOf(source));
    }
    if (error) {
        throw AdminRunner::Failure::failed("Could not write " + paths::abbreviatedPath(target) +
                                           ": " + error.message() + ".");
    }
}

} // namespace

std::map<std::string, std::string> parseUnitStates(std::string_view listing) {
    std::map<std::string, std::string> states;
    for (const std::string_view line : lines(listing)) {
        const auto fields = words(line);
        if (fields.size() >= 2) {
            states.emplace(fields[0], fields[1]);
        }
    }
    return states;
}

std::set<std::string> parseActiveUnits(std::string_view listing) {
    std::set<std::string> active;
    for (const std::string_view line : lines(listing)) {
        for (const std::string_view word : words(line)) {
            if (word.ends_with(unitSuffix)) {
                active.emplace(word);
                break;
            }
        }
    }
    return active;
}

std::vector<LaunchItem> load() {
    std::vector<LaunchItem> items;
    appendUserUnits(items);
    appendAutostartEntries(items);
    appendSystemServices(items);
    return items;
}

void setEnabled(bool enabled, const LaunchItem& item) {
    if (item.source == LaunchItem::Source::systemd) {
        switchUnit(enabled, item);
    } else {
        switchEntry(enabled, item);
    }
}

CleanOutcome remove(const LaunchItem& item) {
    const bool own = item.domain == Domain::userAgent &&
                     paths::isStrictlyInside(item.url, item.source == LaunchItem::Source::systemd
                                                           ? userUnitFolder()
                                                           : userAutostartFolder());
    if (!own) {
        CleanOutcome refused;
        refused.failures.push_back(
            {paths::abbreviatedPath(item.url), "Only your own startup items can be removed."});
        return refused;
    }
    if (item.source != LaunchItem::Source::systemd) {
        return Trasher::shared().trash({{item.url, recordedSize}},
                                       "Removed launch agent " + item.label);
    }
    // The links that enable the unit, and its aliases, go to the Trash with it in the same
    // record: put back, the unit is switched on again as it was.
    std::vector<Trasher::Item> items{{item.url, recordedSize}};
    for (std::string& link : linksOfUnit(userUnitFolder(), paths::lastComponent(item.url))) {
        items.push_back({std::move(link), 0});
    }
    CleanOutcome outcome = Trasher::shared().trash(items, "Removed launch agent " + item.label);
    const bool unitStayed = std::ranges::any_of(outcome.failures, [&](const auto& failure) {
        return failure.path == paths::abbreviatedPath(item.url);
    });
    if (unitStayed && outcome.recordID) {
        // A unit that stays keeps its links too.
        (void)Trasher::shared().putBack(*outcome.recordID);
        outcome.recordID.reset();
        outcome.freed = 0;
    }
    // One launch agent, whatever links went with it.
    outcome.removedCount = unitStayed ? 0 : std::min(outcome.removedCount, 1);
    // The user's service manager forgets the unit now rather than at the next login.
    (void)Shell::run(systemctl(), {"--user", "daemon-reload"}, commandTimeout);
    return outcome;
}

} // namespace ferrow::linuxlaunch
