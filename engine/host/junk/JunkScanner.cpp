#include "host/junk/JunkScanner.h"

#include "core/Paths.h"
#include "host/apps/AppNameIndex.h"
#include "host/junk/DeviceBackups.h"
#include "host/junk/DockerRule.h"
#include "host/junk/FolderModes.h"
#include "host/junk/JunkCatalog.h"
#include "host/junk/LinuxJunkLocations.h"
#include "host/junk/OldDownloads.h"
#include "host/junk/OldProjectDependencies.h"
#include "host/junk/Simulators.h"
#include "host/junk/TrashRule.h"
#include "host/shell/AdminRunner.h"
#include "platform/Environment.h"

#include <algorithm>
#include <set>

namespace ferrow::JunkScanner {
namespace {

using namespace std::chrono_literals;

// An item changed more recently than this is probably still open in its application.
constexpr auto inUseWindow = 3600s;

// The findings of one rule, from the scanner of its mode.
JunkRuleResult run(const JunkRule& rule, const JunkScanOptions& options, AppNameIndex& names,
                   std::stop_token stop) {
    using Kind = JunkRule::Mode::Kind;
    const JunkRule::Mode& mode = rule.mode;
    switch (mode.kind) {
    case Kind::files:
        return files(rule, mode.extensions, mode.olderThanDays, stop);
    case Kind::contents:
        if (rule.id == "xcode-devicesupport") {
            return keepNewestDeviceSupport(contents(rule, names, stop));
        }
        return contents(rule, names, stop);
    case Kind::whole:
        return whole(rule, stop);
    case Kind::iPhoneBackups:
        return backups(rule, stop);
    case Kind::trash:
        return trash(rule, stop);
    case Kind::projectDependencies:
        return projectDependencies(rule, mode.olderThanDays, options, stop);
    case Kind::unavailableSimulators:
        return simulators(rule, stop);
    case Kind::docker:
        return docker(rule, stop);
    }
    return JunkRuleResult{.rule = rule, .items = {}, .accessDenied = false};
}

// Younger than the window, dates in the future included; compared without subtracting the item's
// date, which may lie anywhere in the clock's range.
bool isInUse(const JunkItem& item, std::chrono::system_clock::time_point now) {
    return item.safety == Safety::safe && item.modified && *item.modified > now - inUseWindow &&
           item.action.kind() != CleanAction::Kind::deletePermanently;
}

bool isExcluded(const JunkItem& item, const std::vector<std::string>& exclusions) {
    return std::ranges::any_of(
        exclusions, [&](const std::string& prefix) { return item.url.starts_with(prefix); });
}

// Drops the items an earlier rule already found (the same path, or inside an item found), so
// that nothing is offered or counted twice; remembers the rest.
void dropFoundBefore(JunkRuleResult& result, std::set<std::string>& found) {
    std::erase_if(result.items, [&](const JunkItem& item) {
        return paths::isSameOrInsideAny(paths::normalized(item.url), found);
    });
    for (const JunkItem& item : result.items) {
        found.insert(paths::normalized(item.url));
    }
}

} // namespace

JunkRuleResult refined(JunkRuleResult result, const std::vector<std::string>& exclusions,
                       std::chrono::system_clock::time_point now) {
    for (JunkItem& item : result.items) {
        if (isInUse(item, now)) {
            item.detail = "In use · " + item.detail;
            item.safety = Safety::review;
        }
    }
    std::erase_if(result.items, [&](const JunkItem& item) { return isExcluded(item, exclusions); });
    std::ranges::stable_sort(result.items, std::ranges::greater{}, &JunkItem::size);
    return result;
}

std::vector<JunkRuleResult> scan(const JunkScanOptions& options, const ProgressHandler& progress,
                                 std::stop_token stop) {
    const auto report = [&](double fraction, const std::string& message) {
        if (progress) {
            progress(ScanProgress{fraction, message});
        }
    };

    std::vector<JunkRule> rules =
        JunkCatalog::rules(options.installerAgeDays, options.nodeModulesAgeDays);
    if (!options.includeSystem) {
        std::erase_if(rules, [](const JunkRule& rule) { return rule.group == JunkGroup::system; });
    }
    // Items that only an administrator can remove are not offered while no password prompt
    // can be asked for (the settings say why).
    if (AdminRunner::unavailableReason()) {
        std::erase_if(rules, [](const JunkRule& rule) { return rule.needsAdmin; });
    }

    std::vector<JunkRuleResult> results;
    std::set<std::string> foundPaths;
    // The installed applications' names, indexed once for the whole scan.
    AppNameIndex names(stop);
    const auto count = static_cast<double>(rules.size());
    for (std::size_t index = 0; index < rules.size(); ++index) {
        if (stop.stop_requested()) {
            break;
        }
        const JunkRule& rule = rules[index];
        report(static_cast<double>(index) / count, rule.title);
        JunkRuleResult found =
            run(locatedHere(rule, *platform::Environment::current()), options, names, stop);
        found.rule = rule;
        found =
            refined(std::move(found), options.exclusions, platform::Environment::current()->now());
        dropFoundBefore(found, foundPaths);
        // A folder of the other platform's that cannot be read says nothing about this desktop.
        const bool unreadableHere =
            found.accessDenied && existsOnThisDesktop(rule, *platform::Environment::current());
        if (!found.items.empty() || unreadableHere) {
            results.push_back(std::move(found));
        }
    }
    report(1.0, "Done");
    return results;
}

} // namespace ferrow::JunkScanner
