#pragma once

#include "core/Safety.h"
#include "host/junk/JunkGroup.h"
#include "host/junk/JunkLocation.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ferrow {

// One entry of the junk catalogue: where it looks, how it scans there, how risky removal is, and
// what the user reads about it. Built only by the catalogue and never changed afterwards.
struct JunkRule {
    // How a rule's locations are scanned.
    struct Mode {
        enum class Kind {
            files,                 // files with one of `extensions`, older than `olderThanDays`
            projectDependencies,   // dependency folders of projects untouched `olderThanDays`
            contents,              // every entry directly inside each rule path is one item
            whole,                 // each existing rule path is one item
            unavailableSimulators, // simulators whose runtime is gone
            iPhoneBackups,         // device backups
            docker,                // Docker's logs and reclaimable space
            trash,                 // what already lies in the Trash folders
        };

        Kind kind = Kind::contents;
        // `files` only: lower-case file-name extensions without the dot.
        std::set<std::string> extensions{};
        // `files` and `projectDependencies` only: an age in days.
        int olderThanDays = 0;

        static Mode files(std::set<std::string> extensions, int olderThanDays) {
            return {Kind::files, std::move(extensions), olderThanDays};
        }
        static Mode projectDependencies(int olderThanDays) {
            return {Kind::projectDependencies, {}, olderThanDays};
        }
        static Mode contents() { return {Kind::contents, {}, 0}; }
        static Mode whole() { return {Kind::whole, {}, 0}; }
        static Mode unavailableSimulators() { return {Kind::unavailableSimulators, {}, 0}; }
        static Mode iPhoneBackups() { return {Kind::iPhoneBackups, {}, 0}; }
        static Mode docker() { return {Kind::docker, {}, 0}; }
        static Mode trash() { return {Kind::trash, {}, 0}; }

        bool operator==(const Mode&) const = default;
    };

    static constexpr std::int64_t defaultMinimumItemSize = 262'144; // 256 KiB

    // Stable identifier ("xcode-derived"); every item the rule finds carries it as `ruleID`.
    std::string id{};
    // The rule's name on screen and in scan progress.
    std::string title{};
    // One or more sentences shown under the title.
    std::string explanation{};
    JunkGroup group = JunkGroup::developer;
    // The safety its items get unless the mode or the scan driver decides otherwise.
    Safety safety = Safety::safe;
    // The locations looked at, in order: "~/..." relative to the home folder (resolve with
    // paths::expanding), anything else absolute. Empty for modes that find their own locations.
    std::vector<std::string> paths{};
    Mode mode{};
    // The locations are guarded by Full Disk Access.
    bool needsFullDiskAccess = false;
    // The items can only be removed with administrator rights.
    bool needsAdmin = false;
    // Names of entries directly inside a rule path that the contents mode never offers.
    std::set<std::string> excluded{};
    // The smallest item the contents mode offers, in bytes.
    std::int64_t minimumItemSize = defaultMinimumItemSize;
    // Where the same things lie on the Linux desktop, looked at after `paths` by the folder modes
    // and the Docker mode; the catalogue leaves it empty and the scan fills it in
    // (withLinuxLocations).
    std::vector<JunkLocation> linuxLocations{};
};

} // namespace ferrow
