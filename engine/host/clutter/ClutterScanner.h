#pragma once

#include "core/ScanProgress.h"
#include "host/clutter/ClutterFile.h"
#include "host/clutter/ClutterOptions.h"
#include "host/readability/Readability.h"

#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow {

// What a large-and-old scan found.
struct LargeAndOldFiles {
    std::vector<ClutterFile> files;
    // The folders below the roots (or a root itself) that could not be read, in walk order: what
    // they hold is missing from `files`, never taken as nothing.
    std::vector<UnreadableFolder> unreadable;

    bool operator==(const LargeAndOldFiles&) const = default;
};

// Large and old files in the user's folders.
struct ClutterScanner {
    // Names of tool folders that the clutter scans never enter below their roots, wherever they
    // lie. Application data is skipped by location instead (clutter::profileDataFolders).
    static const std::set<std::string, std::less<>>& skippedHomeFolders();

    // Walks each root in order and returns the files that are large (at least
    // `minimumLargeSize` allocated bytes) or old and not small (at least `minimumOldSize`, last
    // modified and accessed before the cutoff), largest first; equal sizes keep walk order. A
    // file reached by several paths (hard links, roots inside one another) is listed once, at
    // the first path met. The folders entered that could not be read come with them.
    // Reports "Looked at N files" every 20,000 items listed, while a folder is read as well as
    // between folders. Once `stop` is requested no further item is considered and what was kept
    // so far is returned, sorted the same way.
    static LargeAndOldFiles largeAndOld(const ClutterOptions& options,
                                        const ProgressHandler& progress = {},
                                        std::stop_token stop = {});
};

} // namespace ferrow
