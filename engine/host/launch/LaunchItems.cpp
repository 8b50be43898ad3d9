/*
 * Reads the launchd property lists of the launch folders into LaunchItem values, and switches or
 * removes those jobs by running launchctl, while systemd and autostart items are handed to
 * linuxlaunch. Loading first asks launchctl for three label sets: disabled in the user's GUI
 * domain, disabled in the system domain, and loaded in the session. readItem then fills each job
 * from its property list and those sets. The launchd and Linux lists are merged and sorted by
 * domain name, then owner. setEnabled and remove check the label and path before building
 * launchctl targets, and daemons are switched by one administrator script.
 */
#include "host/launch/LaunchItems.h"

#include "core/Paths.h"
#include "core/Text.h"
#include "host/apps/AppText.h"
#include "host/launch/LinuxLaunchItems.h"
#include "host/shell/AdminRunner.h"
#include "host/shell/Shell.h"
#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "platform/desktop/Desktop.h"
#include "platform/plist/PropertyList.h"

#include <algorithm>

namespace ferrow {
namespace {

using Domain = LaunchItem::Domain;
using platform::PlistValue;

// Seconds allowed for the listing commands; commandTimeout below is for the commands that change a
// job.
constexpr double queryTimeout = 10;
constexpr double commandTimeout = 120;
// The size handed to the Trasher with each trashed property list.
constexpr std::int64_t recordedSize = 4096;
// Launchd property lists are a few kilobytes; anything far larger is not read.
constexpr std::size_t maximumPlistBytes = 1024 * 1024;

std::string launchctl() {
    return platform::Environment::current()->command("launchctl");
}

// The user's GUI domain target: uid 501 gives "gui/501".
std::string userDomain() {
    return "gui/" + std::to_string(platform::Environment::current()->uid);
}

std::vector<std::string> nonEmptyLines(const std::string& text) {
    const auto found = nonEmptyPieces(text, '\n');
    return {found.begin(), found.end()};
}

// A label launchctl can take as the last part of a service target: not empty, no "/", no control
// characters, not "." or "..".
bool isSafeLabel(const std::string& label) {
    // "." and ".." would make a target such as "gui/501/.." that names no service.
    if (label.empty() || label == "." || label == "..") {
        return false;
    }
    return std::none_of(label.begin(), label.end(), [](char c) {
        // Read as unsigned so bytes above 0x7f are not negative and wrongly counted as control
        // characters.
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || byte < 0x20 || byte == 0x7f;
    });
}

bool isSafePath(const std::string& path) {
    // Only absolute paths with no NUL byte, which would cut the argument short once passed on as a
    // C string.
    return path.starts_with('/') && path.find('\0') == std::string::npos;
}

void requireSafe(const LaunchItem& item) {
    if (!isSafeLabel(item.label)) {
        throw AdminRunner::Failure::failed("The job's label cannot be passed to launchctl.");
    }
    if (!isSafePath(item.url)) {
        throw AdminRunner::Failure::failed(
            "The job's property list cannot be passed to launchctl.");
    }
}

// The command's path as a shell word: as it stands when it holds nothing the shell treats
// specially, quoted otherwise.
std::string commandWord(const std::string& path) {
    // "/bin/launchctl" stays bare; a path with a space or any other character outside this set, or
    // an empty path, is quoted.
    const bool plain = !path.empty() && std::all_of(path.begin(), path.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '/' || c == '.' || c == '_' || c == '-';
    });
    return plain ? path : Shell::quote(path);
}

std::optional<std::string> programOf(const PlistValue& plist) {
    // "Program" wins when it is a string.
    if (auto program = plist.stringFor("Program")) {
        return program;
    }
    const PlistValue* arguments = plist.find("ProgramArguments");
    const PlistValue::Array* array = arguments ? arguments->array() : nullptr;
    if (!array || array->empty()) {
        return std::nullopt;
    }
    // The first argument is the program only when every element is a string: ["/usr/bin/tool",
    // "-x"] gives "/usr/bin/tool", while one number anywhere in the array gives nothing.
    const bool allTexts = std::all_of(array->begin(), array->end(),
                                      [](const PlistValue& value) { return value.string(); });
    return allTexts ? std::optional(*array->front().string()) : std::nullopt;
}

bool keepAliveOf(const PlistValue& plist) {
    const PlistValue* value = plist.find("KeepAlive");
    if (!value) {
        return false;
    }
    // A boolean is taken as written, a dictionary of conditions counts as keeping alive, and any
    // other type does not.
    if (const bool* flag = value->boolean()) {
        return *flag;
    }
    return value->dictionary() != nullptr;
}

std::string withoutExtension(const std::string& name) {
    const auto dot = name.rfind('.');
    // "com.x.agent.plist" gives "com.x.agent"; a name whose only dot leads, such as ".plist", is
    // kept whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

struct LabelSets {
    std::set<std::string> disabledInUserDomain;
    std::set<std::string> disabledInSystem;
    std::set<std::string> loaded;
};

std::optional<LaunchItem> readItem(const std::string& path, const std::string& name, Domain domain,
                                   const LabelSets& sets) {
    // An unreadable or oversized file, or a property list whose top is not a dictionary, gives no
    // item.
    const auto plist = platform::readPropertyList(path, maximumPlistBytes);
    if (!plist || !plist->dictionary()) {
        return std::nullopt;
    }
    LaunchItem item;
    item.url = path;
    // Without a "Label" key the file name without its extension stands in.
    item.label = plist->stringFor("Label").value_or(withoutExtension(name));
    item.program = programOf(*plist);
    item.domain = domain;
    item.runAtLoad = plist->boolFor("RunAtLoad").value_or(false);
    item.keepAlive = keepAliveOf(*plist);
    // Daemons are checked against the system domain's disabled labels, agents against the user's
    // GUI domain.
    const auto& disabled =
        domain == Domain::globalDaemon ? sets.disabledInSystem : sets.disabledInUserDomain;
    item.isDisabled = disabled.contains(item.label);
    // Daemons keep isLoaded empty, since loadedUserLabels only covers the login session.
    if (domain != Domain::globalDaemon) {
        item.isLoaded = sets.loaded.contains(item.label);
    }
    return item;
}

} // namespace

std::set<std::string> LaunchItems::disabledLabels(const std::string& domain) {
    const Shell::Output output = Shell::run(launchctl(), {"print-disabled", domain}, queryTimeout);
    std::set<std::string> labels;
    // Only lines that mark a label disabled count; the label is the text between the first two
    // quotes, so "com.x.agent" => disabled gives com.x.agent. A line without a closing quote is
    // skipped.
    for (const auto& line : nonEmptyLines(output.out)) {
        if (line.find("=> disabled") == std::string::npos &&
            line.find("=> true") == std::string::npos) {
            continue;
        }
        const auto open = line.find('"');
        const auto close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close != std::string::npos) {
            labels.insert(line.substr(open + 1, close - open - 1));
        }
    }
    return labels;
}

std::set<std::string> LaunchItems::loadedUserLabels() {
    const Shell::Output output = Shell::run(launchctl(), {"list"}, queryTimeout);
    const auto lines = nonEmptyLines(output.out);
    std::set<std::string> labels;
    // Starts at 1 to skip the heading line of launchctl's listing.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // The last non-empty tab-separated field.
        std::size_t end = line.size();
        // Trailing tabs are trimmed first, and a line of tabs alone is skipped;
        // "123\t0\tcom.x.agent" gives com.x.agent.
        while (end > 0 && line[end - 1] == '\t') {
            --end;
        }
        if (end == 0) {
            continue;
        }
        const auto tab = line.rfind('\t', end - 1);
        const std::size_t start = tab == std::string::npos ? 0 : tab + 1;
        labels.insert(line.substr(start, end - start));
    }
    return labels;
}

std::string LaunchItems::resolvedFolder(Domain domain) {
    const std::string_view folder = LaunchItem::folder(domain);
    if (folder.starts_with("~/")) {
        // "~/X" becomes the home folder joined with "X".
        return paths::appending(platform::Environment::current()->home, folder.substr(2));
    }
    return std::string(folder);
}

std::vector<LaunchItem> LaunchItems::load() {
    std::vector<std::pair<Domain, std::string>> folders;
    folders.reserve(std::size(LaunchItem::allCases));
    for (const Domain domain : LaunchItem::allCases) {
        folders.emplace_back(domain, resolvedFolder(domain));
    }
    std::vector<LaunchItem> items = load(folders);
    std::vector<LaunchItem> linux = linuxlaunch::load();
    std::move(linux.begin(), linux.end(), std::back_inserter(items));
    // The launchd list comes back sorted already; sorting again after appending the Linux items
    // places those by domain and owner too.
    return sorted(std::move(items));
}

std::vector<LaunchItem>
LaunchItems::load(const std::vector<std::pair<LaunchItem::Domain, std::string>>& folders) {
    LabelSets sets;
    // Each set costs one launchctl call, so they are read once and shared by every item of every
    // folder.
    sets.disabledInUserDomain = disabledLabels(userDomain());
    sets.disabledInSystem = disabledLabels("system");
    sets.loaded = loadedUserLabels();

    std::vector<LaunchItem> items;
    for (const auto& [domain, folder] : folders) {
        for (const auto& name : apptext::entryNames(folder)) {
            // Only "plist" entries are read; other files in the folders are ignored.
            if (!apptext::hasExtension(name, "plist")) {
                continue;
            }
            if (auto item = readItem(paths::appending(folder, name), name, domain, sets)) {
                items.push_back(std::move(*item));
            }
        }
    }
    return sorted(std::move(items));
}

std::vector<LaunchItem> LaunchItems::sorted(std::vector<LaunchItem> items) {
    // Owners are derived once per item, not once per comparison.
    std::vector<std::pair<std::string, LaunchItem>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) {
        std::string owner = item.owner();
        keyed.emplace_back(std::move(owner), std::move(item));
    }
    // Domains are compared by raw-value text, not enum order, so globalAgent comes before
    // globalDaemon before userAgent; stable_sort keeps the reading order for equal domain and
    // owner.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const auto domainA = LaunchItem::rawValue(a.second.domain);
        const auto domainB = LaunchItem::rawValue(b.second.domain);
        return domainA != domainB ? domainA < domainB : a.first < b.first;
    });
    items.clear();
    for (auto& [owner, item] : keyed) {
        items.push_back(std::move(item));
    }
    return items;
}

void LaunchItems::setEnabled(bool enabled, const LaunchItem& item) {
    // systemd units and autostart entries are switched by linuxlaunch and skip the label and path
    // checks below.
    if (item.source != LaunchItem::Source::launchd) {
        linuxlaunch::setEnabled(enabled, item);
        return;
    }
    requireSafe(item);
    const std::string command = launchctl();
    // Daemons: enabling runs enable and then bootstrap, whose error is dropped; disabling runs
    // bootout, whose error is dropped, and then disable. The label and path are shell-quoted, and
    // the tool is quoted only when it must be.
    if (LaunchItem::needsAdmin(item.domain)) {
        const std::string tool = commandWord(command);
        const std::string label = Shell::quote(item.label);
        const std::vector<std::string> script =
            enabled ? std::vector<std::string>{tool + " enable system/" + label,
                                               tool + " bootstrap system " +
                                                   Shell::quote(item.url) + " 2>/dev/null || true"}
                    : std::vector<std::string>{tool + " bootout system/" + label +
                                                   " 2>/dev/null || true",
                                               tool + " disable system/" + label};
        AdminRunner::run(script, "Brimvale needs your password to change a background daemon.");
        return;
    }
    const std::string domain = userDomain();
    const std::string target = domain + "/" + item.label;
    // Booting in or out fails for a service already loaded or not loaded: only the switch that
    // disables decides. Enabling reports nothing, as the next listing shows the state.
    if (enabled) {
        (void)Shell::run(command, {"enable", target}, commandTimeout);
        (void)Shell::run(command, {"bootstrap", domain, item.url}, commandTimeout);
        return;
    }
    (void)Shell::run(command, {"bootout", target}, commandTimeout);
    // Only this step's status is checked; its error output becomes the failure's message.
    const Shell::Output disable = Shell::run(command, {"disable", target}, commandTimeout);
    if (disable.status != 0) {
        throw AdminRunner::Failure::failed(disable.err);
    }
}

CleanOutcome LaunchItems::remove(const LaunchItem& item) {
    if (item.source != LaunchItem::Source::launchd) {
        return linuxlaunch::remove(item);
    }
    // A label that cannot name a service is not booted out; its property list still goes.
    if (isSafeLabel(item.label)) {
        // Not loaded is fine: the property list goes to the Trash all the same.
        (void)Shell::run(launchctl(), {"bootout", userDomain() + "/" + item.label}, commandTimeout);
    }
    // The trash outcome is returned as it comes, so a failure to trash is reported there rather
    // than thrown.
    return Trasher::shared().trash({{item.url, recordedSize}}, item.removalTitle());
}

platform::SettingsPaneAnswer LaunchItems::openLoginItemsSettings() {
    return platform::openSettingsPane("x-apple.systempreferences:com.apple.LoginItems-Settings."
                                      "extension");
}

} // namespace ferrow
