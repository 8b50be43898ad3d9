/*
 * Turns a rule's folders into found items, in one of three ways. `contents` collects the entries
 * directly inside the rule's own folders and its Linux locations. `whole` takes each folder
 * itself. Both then measure every candidate in one `FileWalker::sizes` call and build one
 * `JunkItem` per path that has a size. `keepNewestDeviceSupport` runs afterwards on a finished
 * result and only changes the safety and detail of some items.
 */
#include "host/junk/FolderModes.h"

#include "core/NumericCompare.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "host/apps/AppNameIndex.h"
#include "host/walker/FileWalker.h"
#include "platform/HomePaths.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/PathChecks.h"

#include <algorithm>
#include <map>
#include <set>

namespace ferrow::JunkScanner {
namespace {

// At most this many folders are measured at once.
constexpr int measuringConcurrency = 6;

// A rule that needs an administrator gets the privileged deletion; every other rule's items go to
// the trash.
CleanAction actionFor(const JunkRule& rule) {
    return rule.needsAdmin ? CleanAction::adminDelete() : CleanAction::trash();
}

// Only "user-caches" changes the rule's safety. For example, "com.apple.Safari" is lowered to
// review, but "com.apple.dt.Xcode" and every non-Apple name keep the rule's own safety.
Safety safetyFor(const JunkRule& rule, const std::string& name) {
    if (rule.id == "user-caches" && name.starts_with("com.apple.") &&
        !name.starts_with("com.apple.dt.")) {
        return Safety::review;
    }
    return rule.safety;
}

// The first blank-separated word of a name, or the whole name when it holds none.
std::string deviceKey(const std::string& name) {
    const auto found = words(name);
    return found.empty() ? name : std::string(found.front());
}

} // namespace

// Returns full paths, not bare names. An unlistable folder gives nothing rather than an empty
// list, so callers can tell "refused" from "empty".
std::optional<std::vector<std::string>> children(const std::string& folder) {
    const platform::FolderListing listing = platform::listFolder(folder);
    if (listing.error) {
        return std::nullopt;
    }
    std::vector<std::string> entries;
    for (const std::string& name : listing.names) {
        if (name != ".DS_Store" && name != ".localized") {
            entries.push_back(paths::appending(folder, name));
        }
    }
    return entries;
}

std::string displayName(const std::string& entry, const JunkRule& rule, AppNameIndex& names) {
    std::string component = paths::lastComponent(entry);
    // Names that the index does not know fall back to the folder's own name.
    if (rule.id == "user-caches" || rule.id == "system-caches") {
        return names.name(component).value_or(component);
    }
    if (rule.id == "xcode-derived") {
        // Uses the last dash only, so "My-App-abc123" shows as "My-App". A name without a dash
        // stays whole.
        const std::size_t dash = component.rfind('-');
        return dash == std::string::npos ? component : component.substr(0, dash);
    }
    return component;
}

JunkRuleResult contents(const JunkRule& rule, AppNameIndex& names, std::stop_token stop) {
    // Set only when one of the rule's own paths exists but cannot be listed. A missing path is
    // skipped silently.
    bool refused = false;
    std::vector<std::string> candidates;
    for (const auto& text : rule.paths) {
        if (stop.stop_requested()) {
            break;
        }
        const std::string folder = paths::expanding(text);
        if (!paths::exists(folder)) {
            continue;
        }
        const auto entries = children(folder);
        if (!entries) {
            refused = true;
            continue;
        }
        for (const auto& entry : *entries) {
            if (!rule.excluded.contains(paths::lastComponent(entry))) {
                candidates.push_back(entry);
            }
        }
    }
    // The Linux locations offer only what they hold of the rule's things; one this user may not
    // list holds nothing for them and is no refusal.
    for (const auto& location : rule.linuxLocations) {
        // `folders` has already dropped locations that do not exist and, for system ones, any
        // reached through a link.
        for (const auto& folder : folders(location)) {
            if (stop.stop_requested()) {
                break;
            }
            for (const auto& entry : children(folder).value_or(std::vector<std::string>{})) {
                const std::string name = paths::lastComponent(entry);
                if (!rule.excluded.contains(name) && location.offers(name)) {
                    candidates.push_back(entry);
                }
            }
        }
    }
    // All candidates from every folder are measured in one call, so the concurrency limit spans
    // folders. The result maps each path to its size.
    const auto sizes = FileWalker::sizes(candidates, measuringConcurrency, stop);
    // The floor of 1 keeps empty entries out even when the rule's minimum is 0 or negative.
    const std::int64_t threshold = std::max<std::int64_t>(rule.minimumItemSize, 1);

    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    for (const auto& candidate : candidates) {
        const auto measured = sizes.find(candidate);
        // A candidate the size map lacks counts as 0 and is dropped.
        const std::int64_t size = measured == sizes.end() ? 0 : measured->second;
        if (size < threshold) {
            continue;
        }
        result.items.push_back(JunkItem{
            .url = candidate,
            .name = displayName(candidate, rule, names),
            .detail = paths::abbreviatedPath(paths::parent(candidate)),
            .size = size,
            .safety = safetyFor(rule, paths::lastComponent(candidate)),
            .ruleID = rule.id,
            .action = actionFor(rule),
            .modified = FileWalker::modificationDate(candidate),
        });
    }
    // A refusal is reported only when nothing was found anywhere. A refused folder beside a
    // productive one leaves `accessDenied` false.
    result.accessDenied = refused && result.items.empty();
    return result;
}

JunkRuleResult contents(const JunkRule& rule, std::stop_token stop) {
    // Each call builds a fresh index. Scans of many rules should share one through the other
    // overload.
    AppNameIndex names(stop);
    return contents(rule, names, stop);
}

// Unlike `contents`, this never reports a refusal and ignores the rule's minimum size and
// exclusions. Any path measuring more than 0 bytes becomes an item.
JunkRuleResult whole(const JunkRule& rule, std::stop_token stop) {
    std::vector<std::string> paths;
    for (const auto& text : rule.paths) {
        const std::string path = paths::expanding(text);
        if (paths::exists(path)) {
            paths.push_back(path);
        }
    }
    for (const auto& location : rule.linuxLocations) {
        const auto found = folders(location);
        paths.insert(paths.end(), found.begin(), found.end());
    }
    const auto sizes = FileWalker::sizes(paths, measuringConcurrency, stop);
    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    for (const auto& path : paths) {
        const auto measured = sizes.find(path);
        if (measured == sizes.end() || measured->second <= 0) {
            continue;
        }
        result.items.push_back(JunkItem{
            .url = path,
            .name = paths::lastComponent(path),
            .detail = paths::abbreviatedPath(paths::parent(path)),
            .size = measured->second,
            .safety = rule.safety,
            .ruleID = rule.id,
            .action = actionFor(rule),
            .modified = FileWalker::modificationDate(path),
        });
    }
    return result;
}

JunkRuleResult keepNewestDeviceSupport(JunkRuleResult result) {
    // Holds pointers into `result.items`. They stay valid because the vector is never resized
    // here; the later loop only changes fields.
    std::map<std::string, const JunkItem*> newest;
    for (const auto& item : result.items) {
        // Groups by the first word, so "iPhone14,2 16.4" and "iPhone14,2 17.1" share the key
        // "iPhone14,2".
        const std::string key = deviceKey(item.name);
        const auto found = newest.find(key);
        if (found == newest.end()) {
            newest.emplace(key, &item);
        } else if (compareNumeric(found->second->name, item.name) < 0) {
            found->second = &item;
        }
    }
    // Kept by path, so every item sharing a path with a newest one is marked too.
    std::set<std::string> keep;
    for (const auto& [key, item] : newest) {
        keep.insert(item->url);
    }
    for (auto& item : result.items) {
        // All other items keep their safety and detail, so they stay offered as the rule rated
        // them.
        if (keep.contains(item.url)) {
            item.safety = Safety::review;
            item.detail = "Newest for this device · copied again when you connect it";
        }
    }
    return result;
}

} // namespace ferrow::JunkScanner
