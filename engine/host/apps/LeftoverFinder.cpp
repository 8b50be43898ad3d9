/*
 * Finds one application's leftovers from three sources, in this order. First come the fixed path
 * rules, built from its identifier or name and kept only when the path exists. Next come entries
 * of a few Library folders that start with the identifier plus a dot; in group containers, an
 * entry may instead end with a dot plus the identifier. Last come the Linux desktop candidates
 * from linuxapps. All candidate paths are then measured in one FileWalker::sizes call under the
 * stop token, and each becomes a Leftover carrying the application's identifier.
 */
#include "host/apps/LeftoverFinder.h"

#include "core/Paths.h"
#include "host/apps/AppBundle.h"
#include "host/apps/AppText.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"

#include <array>
#include <span>

namespace ferrow {
namespace {

// Passed to FileWalker::sizes as the number of paths measured at once.
constexpr int maxConcurrentMeasurements = 6;

enum class Source { identifier, name };

struct PathRule {
    std::string_view prefix;
    Source source;
    std::string_view suffix;
    std::string_view kind;
    Safety safety;
};

// Application Support appears twice: once by identifier at safe, and once by display name at
// review. The suffix is appended after the value, so the Preferences rule looks for
// "Preferences/com.example.editor.plist".
constexpr std::array<PathRule, 12> pathRules{{
    {"Application Support/", Source::identifier, "", "Application Support", Safety::safe},
    {"Application Support/", Source::name, "", "Application Support", Safety::review},
    {"Caches/", Source::identifier, "", "Cache", Safety::safe},
    {"HTTPStorages/", Source::identifier, "", "Web storage", Safety::safe},
    {"HTTPStorages/", Source::identifier, ".binarycookies", "Cookies", Safety::safe},
    {"Preferences/", Source::identifier, ".plist", "Preferences", Safety::safe},
    {"Saved Application State/", Source::identifier, ".savedState", "Saved state", Safety::safe},
    {"Containers/", Source::identifier, "", "Container", Safety::safe},
    {"Application Scripts/", Source::identifier, "", "Scripts", Safety::safe},
    {"WebKit/", Source::identifier, "", "WebKit data", Safety::safe},
    {"Logs/", Source::identifier, "", "Logs", Safety::safe},
    {"Cookies/", Source::identifier, ".binarycookies", "Cookies", Safety::safe},
}};

struct FolderScan {
    std::string_view folder;
    std::string_view kind;
    bool matchesSuffix; // also an entry ending with "." + identifier
    Safety safety;
};

// Only Group Containers also matches by suffix: "X.com.example.editor" ends with
// ".com.example.editor" and so belongs to "com.example.editor".
constexpr std::array<FolderScan, 3> folderScans{{
    {"Preferences/ByHost", "Preferences", false, Safety::safe},
    {"LaunchAgents", "Launch agent", false, Safety::safe},
    {"Group Containers", "Group container", true, Safety::review},
}};

constexpr std::array<std::string_view, 4> makerNames{"Google", "Microsoft", "Adobe", "Apple"};

// Whether the name-based support folder rule applies: a name too short or a maker's name would
// point at a folder other applications share.
bool nameRuleApplies(const std::string& name) {
    // The name must be at least three grapheme clusters long, so "Go" fails. The maker names are
    // compared exactly, so "google" in lower case still passes.
    return apptext::characterCount(name) >= 3 &&
           std::find(makerNames.begin(), makerNames.end(), name) == makerNames.end() &&
           isSinglePathComponent(name);
}

struct Candidate {
    std::string path;
    std::string_view kind;
    Safety safety;
};

} // namespace

std::string LeftoverFinder::library() {
    return paths::appending(platform::Environment::current()->home, "Library");
}

std::vector<Leftover> LeftoverFinder::leftovers(const InstalledApp& app, std::stop_token stop) {
    const std::string& id = app.bundleID;
    if (id.empty()) {
        return {};
    }
    const std::string root = library();
    // Each flag gates only the rules of its own source, so a name unusable as a path component
    // still leaves the identifier rules working.
    const bool identifierUsable = isSinglePathComponent(id);
    const bool nameUsable = nameRuleApplies(app.name);

    std::vector<Candidate> candidates;
    for (const PathRule& rule : pathRules) {
        const bool usable = rule.source == Source::identifier ? identifierUsable : nameUsable;
        if (!usable) {
            continue;
        }
        const std::string& value = rule.source == Source::identifier ? id : app.name;
        // With root "/home/u/Library", the Caches rule gives
        // "/home/u/Library/Caches/com.example.editor".
        std::string path = root + "/" + std::string(rule.prefix) + value + std::string(rule.suffix);
        if (paths::exists(path)) {
            candidates.push_back({std::move(path), rule.kind, rule.safety});
        }
    }
    // The trailing dot keeps "com.example.editor" from claiming "com.example.editorpro.plist"; the
    // suffix's leading dot does the same at the other end.
    const std::string dotted = id + ".";
    const std::string suffix = "." + id;
    // A prefix or suffix match claims whatever shares the identifier's start or end, so it counts
    // only for a full reverse-DNS identifier: "com" would claim every "com." launch agent.
    const bool prefixUsable = apptext::labels(id).size() >= apptext::minimumIdentifierLabels;
    // "com.example" has only two labels, so it gets an empty span and no folder scan runs.
    const auto scans =
        prefixUsable ? std::span<const FolderScan>(folderScans) : std::span<const FolderScan>();
    for (const FolderScan& scan : scans) {
        const std::string folder = paths::appending(root, scan.folder);
        for (const std::string& name : apptext::entryNames(folder)) {
            // A stop request ends only the current folder's listing; the next folder breaks on its
            // first entry, and the candidates found so far are still measured.
            if (stop.stop_requested()) {
                break;
            }
            if (name.starts_with(dotted) || (scan.matchesSuffix && name.ends_with(suffix))) {
                candidates.push_back({paths::appending(folder, name), scan.kind, scan.safety});
            }
        }
    }
    // The Linux desktop's counterparts: folders in the XDG folders and ~/.var/app.
    for (linuxapps::LeftoverCandidate& found : linuxapps::xdgLeftovers(app)) {
        candidates.push_back({std::move(found.path), found.kind, found.safety});
    }

    std::vector<std::string> paths;
    paths.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        paths.push_back(candidate.path);
    }
    // The sizes come back keyed by path, and a path the map lacks gets size 0 below.
    const auto sizes = FileWalker::sizes(paths, maxConcurrentMeasurements, stop);
    std::vector<Leftover> leftovers;
    leftovers.reserve(candidates.size());
    // Each candidate's path is moved into its Leftover, so candidates must not be read after this
    // loop.
    for (Candidate& candidate : candidates) {
        const auto size = sizes.find(candidate.path);
        leftovers.push_back(Leftover{std::move(candidate.path), id, std::string(candidate.kind),
                                     size == sizes.end() ? 0 : size->second, candidate.safety});
    }
    return leftovers;
}

} // namespace ferrow
