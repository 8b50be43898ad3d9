#pragma once

#include "core/Dates.h"

#include "core/ScanProgress.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Finds the restorable dependency folders (node_modules, Pods, .dart_tool, Flutter's build) of
// software projects nobody has worked on for a number of days. Measures and removes nothing.
namespace ferrow::ProjectDependencies {

enum class Kind { nodeModules, pods, dartTool, flutterBuild };

// Every kind, in this order.
inline constexpr std::array<Kind, 4> allKinds{Kind::nodeModules, Kind::pods, Kind::dartTool,
                                              Kind::flutterBuild};

// The dependency folder's name: "node_modules", "Pods", ".dart_tool", "build".
std::string rawValue(Kind kind);
// The kind whose folder has exactly this name (case-sensitive), or nothing.
std::optional<Kind> kindFromRawValue(std::string_view name);
// How the kind is named on screen ("CocoaPods Pods").
std::string title(Kind kind);
// What brings the folder back ("pod install").
std::string restore(Kind kind);

// The files of a project whose modification dates count as activity.
const std::vector<std::string>& manifests(Kind kind);

// Folder names the search never descends into.
const std::set<std::string>& skipped();

// A project without any readable date is dated `distantPast` (core/Dates.h): it counts as old
// whatever the age limit.
using ferrow::distantPast;

// One dependency folder of an old project.
struct Found {
    std::string url;     // the dependency folder
    std::string project; // the project folder holding it
    Kind kind = Kind::nodeModules;
    std::chrono::system_clock::time_point lastActive; // the project's latest sign of activity
    bool hasLockfile = false;                         // the project can rebuild the folder exactly

    bool operator==(const Found&) const = default;
};

// The folders searched when the user has chosen none: the home folder, then every mounted volume
// that is an external, local, writable drive (and no backup disk).
std::vector<std::string> defaultRoots();

// What the platform tells about one mounted volume; an unknown answer is empty.
struct VolumeFacts {
    std::string path;
    std::optional<bool> isLocal;
    std::optional<bool> isReadOnly;
    std::optional<bool> isRootFileSystem;
    std::optional<bool> isBrowsable;
    bool hasBackupDatabase = false; // "Backups.backupdb" lies at its top
};

// The facts of the volume mounted at `path`, or nothing when they cannot be read.
std::optional<VolumeFacts> volumeFacts(const std::string& path);

// Whether a volume is searched by default: mounted where external drives go (under "/media",
// "/run/media" or "/mnt"), local, writable, not the root file system, browsable or unknown, and
// no backup disk (no "Backups.backupdb", no "time machine" in its name in any letter case).
bool isDefaultRootVolume(const VolumeFacts& volume);

// Walks each root in order and returns the dependency folders of the projects whose last activity
// lies strictly more than `olderThanDays` days back, in the order the walk meets them (nested
// projects included). `exclusions` are path prefixes, compared as plain text. Progress (without a
// fraction) is reported on every 5,000th folder. A stop request ends the search with what it has
// found.
std::vector<Found> find(const std::vector<std::string>& roots, int olderThanDays,
                        const std::vector<std::string>& exclusions,
                        const ProgressHandler& progress = {}, std::stop_token stop = {});

// The dependency folders that one folder holds, by its marker files, in kind order.
std::vector<std::pair<Kind, std::string>> candidates(const std::string& folder);

// The newest modification date among the project folder, the kind's manifest files and the
// nearest Git repository's index and HEAD (looked for up to three folders above the project);
// `distantPast` when none can be read.
std::chrono::system_clock::time_point lastActive(const std::string& project, Kind kind);

// Whether the project keeps a lockfile for the kind (always for a Flutter build folder).
bool hasLockfile(const std::string& project, Kind kind);

} // namespace ferrow::ProjectDependencies

template <> struct std::hash<ferrow::ProjectDependencies::Found> {
    std::size_t operator()(const ferrow::ProjectDependencies::Found& found) const noexcept;
};
