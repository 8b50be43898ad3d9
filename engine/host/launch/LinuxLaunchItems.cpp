#include "host/launch/LinuxLaunchItems.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/shell/AdminRunner.h"
#include "host/trash/Trasher.h"
#include "platform/AdminHelperLocation.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"
#include "platform/admin/AdminHelperCall.h"
#include "platform/desktop/KeyFile.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/PathChecks.h"
#include "platform/fs/RealPath.h"
#include "platform/process/ProgramSearch.h"
#include "platform/systemd/ServiceManager.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <sys/stat.h>

namespace ferrow::linuxlaunch {
namespace {

using Domain = LaunchItem::Domain;
using platform::KeyFile;

constexpr std::int64_t recordedSize = 4096;
constexpr std::string_view entryGroup = "Desktop Entry";
constexpr std::string_view unitSuffix = ".service";
const std::vector<std::string> servicePattern{"*.service"};

using Manager = platform::systemd::Manager;

std::string userUnitFolder() {
    return paths::appending(platform::Environment::current()->configHome, "systemd/user");
}

std::string userAutostartFolder() {
    return paths::appending(platform::Environment::current()->configHome, "autostart");
}

// A service unit name that names one unit: no template, no path, no option.
bool isServiceName(const std::string& name) {
    return platform::adminhelper::isServiceUnitName(name);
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

// What a service manager says about its service units: each unit file's state by the unit's
// name, and each loaded unit. Empty when the manager did not answer.
struct ManagerView {
    Manager manager = Manager::user;
    bool answered = false;
    std::map<std::string, std::string> states;
    std::map<std::string, platform::systemd::LoadedUnit> loaded;

    // The unit file's state: from the listing, else asked of the manager (a unit it did not
    // list), else nothing.
    std::optional<std::string> state(const std::string& unit) const {
        if (const auto found = states.find(unit); found != states.end()) {
            return found->second;
        }
        if (!answered) {
            return std::nullopt;
        }
        auto asked = platform::systemd::unitFileState(manager, unit);
        return asked.value;
    }

    const platform::systemd::LoadedUnit* loadedUnit(const std::string& unit) const {
        const auto found = loaded.find(unit);
        return found == loaded.end() ? nullptr : &found->second;
    }
};

ManagerView view(Manager manager) {
    ManagerView out;
    out.manager = manager;
    auto files = platform::systemd::unitFiles(manager, servicePattern);
    if (!files.value) {
        return out;
    }
    out.answered = true;
    for (const auto& file : *files.value) {
        out.states.emplace(paths::lastComponent(file.path), file.state);
    }
    auto units = platform::systemd::loadedUnits(manager, servicePattern);
    for (auto& unit : units.value.value_or(std::vector<platform::systemd::LoadedUnit>{})) {
        std::string name = unit.name;
        out.loaded.emplace(std::move(name), std::move(unit));
    }
    return out;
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

bool isDisabled(const std::string& unit, const ManagerView& manager,
                const std::set<std::string>& wanted) {
    const auto state = manager.state(unit);
    return state ? isDisabledState(*state) : !wanted.contains(unit);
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
                    Domain domain, const ManagerView& manager) {
    LaunchItem item;
    item.url = path;
    item.label = unit;
    // The manager's description of the unit, else its file's, else its name.
    const platform::systemd::LoadedUnit* loaded = manager.loadedUnit(unit);
    if (loaded && !loaded->description.empty() && loaded->description != unit) {
        item.name = loaded->description;
    } else if (auto description = file.value("Unit", "Description");
               description && !description->empty()) {
        item.name = std::move(*description);
    } else {
        item.name = unit.substr(0, unit.size() - unitSuffix.size());
    }
    if (manager.answered) {
        item.runningState = loaded ? loaded->activeState : "inactive";
    }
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
    const ManagerView manager = view(Manager::user);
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
        LaunchItem item = unitItem(path, unit, *file, Domain::userAgent, manager);
        item.isDisabled = isDisabled(unit, manager, wanted);
        item.runAtLoad = !item.isDisabled;
        item.isLoaded = item.isRunning();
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
    const ManagerView manager = view(Manager::system);
    auto wanted = wantedUnits(folders.front());
    // The services the system can start: those it reports as enabled or disabled, the ones the
    // administrator put in the first folder, and the ones that folder enables.
    std::set<std::string> units;
    for (const auto& [unit, state] : manager.states) {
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
            LaunchItem item = unitItem(path, unit, *file, Domain::globalDaemon, manager);
            item.isDisabled = isDisabled(unit, manager, wanted);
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

void switchUnit(bool enabled, const LaunchItem& item) {
    if (!isServiceName(item.label)) {
        throw AdminRunner::Failure::failed("The unit's name cannot be passed to systemd.");
    }
    if (!LaunchItem::needsAdmin(item.domain)) {
        if (auto failure =
                platform::systemd::switchUnitFiles(Manager::user, {item.label}, enabled)) {
            throw AdminRunner::Failure::failed(std::move(*failure));
        }
        return;
    }
    // A system service: the helper switches it through the system's manager behind one prompt
    // that names it.
    namespace adminhelper = platform::adminhelper;
    const std::string summary =
        adminhelper::summary(std::string(enabled ? "Switch on " : "Switch off ") +
                             item.name.value_or(item.label) + " (" + item.label + ")");
    AdminRunner::ProgramRun run = AdminRunner::runProgram(
        platform::Environment::current()->command(std::string(platform::adminHelperName)),
        adminhelper::arguments(
            {adminhelper::Call::Verb::switchService,
             summary,
             {std::string(enabled ? adminhelper::switchOn : adminhelper::switchOff), item.label}}),
        {}, summary);
    if (run.failure) {
        throw std::move(*run.failure);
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
        refused.addFailure(item.url, FailureKind::refused,
                           "Only your own startup items can be removed.");
        return refused;
    }
    if (item.source != LaunchItem::Source::systemd) {
        return Trasher::shared().trash({{item.url, recordedSize}}, item.removalTitle());
    }
    // The links that enable the unit, and its aliases, go to the Trash with it in the same
    // record, as parts of it: put back, the unit is switched on again as it was.
    std::vector<Trasher::Item> items{{item.url, recordedSize}};
    for (std::string& link : linksOfUnit(userUnitFolder(), paths::lastComponent(item.url))) {
        items.push_back({std::move(link), 0, true});
    }
    CleanOutcome outcome = Trasher::shared().trash(items, item.removalTitle());
    const bool unitStayed = std::ranges::find(outcome.removed, item.url) == outcome.removed.end();
    if (unitStayed && outcome.recordID) {
        // A unit that stays keeps its links too.
        (void)Trasher::shared().putBack(*outcome.recordID);
        outcome.recordID.reset();
        outcome.freed = 0;
    }
    // One launch agent, whatever links went with it; the links are no item of the caller's.
    outcome.removedCount = unitStayed ? 0 : 1;
    outcome.removed.assign(unitStayed ? 0 : 1, item.url);
    // The user's service manager forgets the unit now rather than at the next login.
    (void)platform::systemd::reload(Manager::user);
    return outcome;
}

} // namespace ferrow::linuxlaunch
