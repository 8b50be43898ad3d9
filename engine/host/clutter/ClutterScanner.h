#pragma once

#include "core/ScanProgress.h"
#include "host/clutter/ClutterFile.h"
#include "host/clutter/ClutterOptions.h"

#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace ferrow {

// Large and old files in the user's folders.
struct ClutterScanner {
    // Names of tool folders that the clutter scans never enter below their roots, wherever they
    // lie. Application data is skipped by location instead (clutter::profileDataFolders).
    static const std::set<std::string, std::less<>>& skippedHomeFolders();

    // Walks each root in order and returns the files that are large (at least
    // `minimumLargeSize` allocated bytes) or old and not small (at least `minimumOldSize`, last
    // modified and accessed before the cutoff), largest first; equal sizes keep walk order. A
    // file reached by several paths (hard links, roots inside one another) is listed once, at
    // the first path met.
    // Reports "Looked at N files" every 20,000 files. Once `stop` is requested no further item
    // is considered and what was kept so far is returned, sorted the same way.
    static std::vector<ClutterFile> largeAndOld(const ClutterOptions& options,
                                                const ProgressHandler& progress = {},
                                                std::stop_token stop = {});
};

} // namespace ferrow
