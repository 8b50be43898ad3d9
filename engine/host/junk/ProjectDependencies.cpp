/*
 * Finds the dependency folders of projects that have been idle for longer than a cutoff. find
 * walks each root with FileWalker and, below the root, skips hidden, bundle, excluded and
 * well-known heavy folders. For each directory it asks candidates() which dependency folders it
 * holds, dates the project with lastActive() and records those older than the cutoff along with
 * hasLockfile(). rawValue, title, restore and manifests describe each Kind, and the std::hash
 * specialization combines every field of Found.
 */
#include "host/junk/ProjectDependencies.h"

#include "core/HashCombine.h"
#include "core/Paths.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"

#include <algorithm>

namespace ferrow::ProjectDependencies {
namespace {

using Clock = std::chrono::system_clock;

constexpr int progressInterval = 5'000;
// lastActive looks for .git/index in the project and up to three parents: for /a/b/c/d/e it tries
// e, d, c and b.
constexpr int gitLevels = 4; // the project folder and three above it

bool isSkippedBelowRoot(const std::string& path, const std::vector<std::string>& exclusions) {
    const std::string name = paths::lastComponent(path);
    // Because skipped() names the dependency folders themselves, the walk never descends into
    // node_modules, Pods, .dart_tool or build; candidates finds them from their project folder
    // instead.
    if (skipped().contains(name) || name.starts_with('.')) {
        return true;
    }
    for (const std::string_view suffix :
         {".app", ".photoslibrary", ".xcarchive", ".bundle", ".framework"}) {
        if (name.ends_with(suffix)) {
            return true;
        }
    }
    // Exclusions are plain text prefixes, so "/home/a/old" also skips "/home/a/older".
    return std::any_of(exclusions.begin(), exclusions.end(),
                       [&](const std::string& prefix) { return path.starts_with(prefix); });
}

// `now`, in whole seconds, less the given number of days, held inside the clock's range.
Clock::time_point cutoffBefore(Clock::time_point now, int days) {
    return daysBefore(std::chrono::floor<std::chrono::seconds>(now), days);
}

void takeNewer(std::optional<Clock::time_point>& newest, const std::string& path) {
    const auto date = FileWalker::modificationDate(path);
    // A missing or unreadable date leaves `newest` as it was.
    if (date && (!newest || *date > *newest)) {
        newest = date;
    }
}

bool anyExists(const std::string& folder, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) {
        return paths::exists(paths::appending(folder, name));
    });
}

} // namespace

std::string rawValue(Kind kind) {
    switch (kind) {
    case Kind::nodeModules:
        return "node_modules";
    case Kind::pods:
        return "Pods";
    case Kind::dartTool:
        return ".dart_tool";
    case Kind::flutterBuild:
        // Flutter's folder has the generic name "build", so kindFromRawValue("build") answers
        // flutterBuild.
        return "build";
    }
    return {};
}

std::optional<Kind> kindFromRawValue(std::string_view name) {
    // A linear search over allKinds; a name that is no Kind's folder name gives nullopt.
    for (const Kind kind : allKinds) {
        if (rawValue(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string title(Kind kind) {
    switch (kind) {
    case Kind::nodeModules:
        return "node_modules";
    case Kind::pods:
        return "CocoaPods Pods";
    case Kind::dartTool:
        return "Dart .dart_tool";
    case Kind::flutterBuild:
        return "Flutter build";
    }
    return {};
}

// OldProjectDependencies shows this text after "restore with " in the item's detail.
std::string restore(Kind kind) {
    switch (kind) {
    case Kind::nodeModules:
        return "npm install (or yarn / pnpm install)";
    case Kind::pods:
        return "pod install";
    case Kind::dartTool:
        return "flutter pub get";
    case Kind::flutterBuild:
        return "the next flutter build";
    }
    return {};
}

const std::vector<std::string>& manifests(Kind kind) {
    static const std::vector<std::string> node{"package.json", "package-lock.json",
                                               "yarn.lock",    "pnpm-lock.yaml",
                                               "bun.lockb",    "npm-shrinkwrap.json"};
    static const std::vector<std::string> pods{"Podfile", "Podfile.lock"};
    // The Dart list includes the "lib" folder, so that folder's own date also counts toward
    // activity.
    static const std::vector<std::string> dart{"pubspec.yaml", "pubspec.lock", "lib"};
    switch (kind) {
    case Kind::nodeModules:
        return node;
    case Kind::pods:
        return pods;
    case Kind::dartTool:
    case Kind::flutterBuild:
        // Both Dart kinds share the pubspec manifests.
        break;
    }
    return dart;
}

const std::set<std::string>& skipped() {
    // isSkippedBelowRoot compares these with a directory's last path component; the root itself is
    // never checked.
    static const std::set<std::string> names{
        "node_modules",
        "Pods",
        "Applications",
        ".dart_tool",
        "build",
        ".build",
        "DerivedData",
        ".git",
        ".svn",
        ".hg",
        "Library",
        ".Trash",
        ".Trashes",
        ".Spotlight-V100",
        ".fseventsd",
        ".DocumentRevisions-V100",
        ".TemporaryItems",
        "venv",
        ".venv",
        "__pycache__",
        "vendor",
        "target",
        "dist",
        ".next",
        ".gradle",
        "System",
    };
    return names;
}

std::vector<Found> find(const std::vector<std::string>& roots, int olderThanDays,
                        const std::vector<std::string>& exclusions, const ProgressHandler& progress,
                        std::stop_token stop) {
    // One cutoff serves all roots, taken from the environment's clock before the walk starts.
    const auto cutoff = cutoffBefore(platform::Environment::current()->now(), olderThanDays);
    std::vector<Found> found;
    // Counts non-skipped directories across all roots, so progress is reported on every 5,000th of
    // them overall rather than per root.
    long long directories = 0;
    for (const auto& root : roots) {
        if (stop.stop_requested()) {
            break;
        }
        const std::string rootPath = paths::normalized(root);
        const std::string rootName = paths::lastComponent(rootPath);
        FileWalker::walk(
            rootPath,
            [&](const FileWalker::Visit& visit) {
                if (stop.stop_requested()) {
                    return FileWalker::Decision::stop;
                }
                if (visit.kind != FileWalker::VisitKind::directoryPre) {
                    return FileWalker::Decision::proceed;
                }
                const std::string& path = visit.path();
                // Level 0 is the root, so a root named like a skipped folder, or lying inside an
                // exclusion, is still walked.
                if (visit.level() > 0 && isSkippedBelowRoot(path, exclusions)) {
                    return FileWalker::Decision::skipChildren;
                }
                if (++directories % progressInterval == 0 && progress) {
                    // No fraction is known. The message shows the path from the root's name on:
                    // root "/home/a/src" with path "/home/a/src/web/app" gives "Looking for old
                    // projects · src/web/app".
                    progress(ScanProgress{.fraction = std::nullopt,
                                          .message = "Looking for old projects · " + rootName +
                                                     path.substr(rootPath.size())});
                }
                for (const auto& [kind, folder] : candidates(path)) {
                    const auto date = lastActive(path, kind);
                    // A project without any readable date gets distantPast from lastActive and so
                    // counts as older than the cutoff.
                    if (date < cutoff) {
                        found.push_back(Found{.url = folder,
                                              .project = path,
                                              .kind = kind,
                                              .lastActive = date,
                                              .hasLockfile = hasLockfile(path, kind)});
                    }
                }
                return FileWalker::Decision::proceed;
            },
            stop);
    }
    return found;
}

std::vector<std::pair<Kind, std::string>> candidates(const std::string& folder) {
    std::vector<std::pair<Kind, std::string>> result;
    const auto inside = [&](std::string_view name) { return paths::appending(folder, name); };
    // One directory can yield several pairs; a Flutter project with both .dart_tool and a marked
    // build folder gives two.
    if (paths::exists(inside("package.json")) && paths::isDirectory(inside("node_modules"))) {
        result.emplace_back(Kind::nodeModules, inside("node_modules"));
    }
    if (paths::exists(inside("Podfile")) && paths::isDirectory(inside("Pods"))) {
        result.emplace_back(Kind::pods, inside("Pods"));
    }
    if (paths::exists(inside("pubspec.yaml"))) {
        if (paths::isDirectory(inside(".dart_tool"))) {
            result.emplace_back(Kind::dartTool, inside(".dart_tool"));
        }
        // A plain "build" folder counts only with one of these build markers, and only beside a
        // pubspec.yaml.
        if (paths::exists(inside("build/.last_build_id")) ||
            paths::isDirectory(inside("build/flutter_assets"))) {
            result.emplace_back(Kind::flutterBuild, inside("build"));
        }
    }
    return result;
}

Clock::time_point lastActive(const std::string& project, Kind kind) {
    std::optional<Clock::time_point> newest;
    // The project folder's own date counts too, alongside each manifest that exists.
    takeNewer(newest, project);
    for (const auto& name : manifests(kind)) {
        takeNewer(newest, paths::appending(project, name));
    }
    std::string folder = project;
    for (int level = 0; level < gitLevels; ++level) {
        const std::string index = paths::appending(folder, ".git/index");
        if (paths::exists(index)) {
            takeNewer(newest, index);
            takeNewer(newest, paths::appending(folder, ".git/HEAD"));
            // Only the nearest repository is used, and its HEAD is dated as well.
            break;
        }
        folder = paths::parent(folder);
    }
    return newest.value_or(distantPast);
}

bool hasLockfile(const std::string& project, Kind kind) {
    switch (kind) {
    case Kind::nodeModules:
        return anyExists(project, {"package-lock.json", "yarn.lock", "pnpm-lock.yaml", "bun.lockb",
                                   "npm-shrinkwrap.json"});
    case Kind::pods:
        return anyExists(project, {"Podfile.lock"});
    case Kind::dartTool:
        return anyExists(project, {"pubspec.lock"});
    case Kind::flutterBuild:
        // This kind always reports a lockfile, so OldProjectDependencies gives it review safety.
        return true;
    }
    return false;
}

} // namespace ferrow::ProjectDependencies

std::size_t std::hash<ferrow::ProjectDependencies::Found>::operator()(
    const ferrow::ProjectDependencies::Found& found) const noexcept {
    // Mixes every field, so values equal in all fields hash alike; the date enters as its tick
    // count since the epoch.
    std::size_t seed = std::hash<std::string>{}(found.url);
    ferrow::hashCombine(seed, std::hash<std::string>{}(found.project));
    ferrow::hashCombine(seed, std::hash<int>{}(static_cast<int>(found.kind)));
    ferrow::hashCombine(seed, std::hash<std::chrono::system_clock::rep>{}(
                                  found.lastActive.time_since_epoch().count()));
    ferrow::hashCombine(seed, std::hash<bool>{}(found.hasLockfile));
    return seed;
}
