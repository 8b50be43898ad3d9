/*
 * Runs the large-and-old scan. Each root is walked in turn, and the shared clutter folder rules
 * decide which folders are entered. Files are kept when they pass the size or age tests, and a
 * SeenFiles record keeps a second path to the same file out of the list. One WalkReports carries
 * the progress count and the unreadable folders across all roots, and the kept files are sorted by
 * size at the end.
 */
#include "host/clutter/ClutterScanner.h"

#include "core/Dates.h"
#include "host/clutter/ClutterWalk.h"
#include "host/walker/FileWalker.h"
#include "host/walker/SeenFiles.h"
#include "platform/Environment.h"

#include <algorithm>

namespace ferrow {

// Built once on first use; std::less<> lets contains() look up a string_view, as entersFolderNamed
// does, without building a string.
const std::set<std::string, std::less<>>& ClutterScanner::skippedHomeFolders() {
    static const std::set<std::string, std::less<>> names{
        "node_modules", "homebrew", "go", "Pods", "DerivedData", "venv", "site-packages",
    };
    return names;
}

LargeAndOldFiles ClutterScanner::largeAndOld(const ClutterOptions& options,
                                             const ProgressHandler& progress,
                                             std::stop_token stop) {
    using Decision = FileWalker::Decision;
    using Kind = FileWalker::VisitKind;
    // Files whose later use falls before this instant count as old.
    const auto cutoff = daysBefore(platform::Environment::current()->now(), options.oldAfterDays);
    clutter::WalkReports reports(progress, "Looked at", stop);
    std::vector<ClutterFile> result;
    // A file reached by several paths is listed once, at the first path met.
    walker::SeenFiles listed;
    // Computed once per scan rather than once per folder visited.
    const std::set<std::string> profileFolders = clutter::profileDataFolders();
    for (const std::string& root : options.roots) {
        // Stop is checked between roots here and again on every visit inside a walk.
        if (stop.stop_requested()) {
            break;
        }
        FileWalker::walkHinted(
            root,
            [&](const FileWalker::Visit& visit) {
                if (stop.stop_requested()) {
                    return Decision::stop;
                }
                if (visit.kind == Kind::directoryPre) {
                    return clutter::folderDecision(visit.entry, options.exclusions, profileFolders,
                                                   clutter::MusicLibraries::skip);
                }
                if (visit.kind == Kind::directoryPost) {
                    return Decision::proceed;
                }
                const FileWalker::Entry& entry = visit.entry;
                // A file counts as old only when both times predate the cutoff, so the later one
                // is compared: a file modified two years ago but read last week is not old.
                const auto lastUse = std::max(entry.modified, entry.accessed);
                // Because && short-circuits, firstSight records only files that already qualify.
                // With the defaults, a 50 MiB file untouched for 400 days is listed as old, while
                // a 50 MiB file used last month is not.
                if ((entry.allocatedSize >= options.minimumLargeSize ||
                     (entry.allocatedSize >= options.minimumOldSize && lastUse < cutoff)) &&
                    listed.firstSight(entry)) {
                    result.push_back(ClutterFile{entry.path, entry.allocatedSize, entry.modified,
                                                 entry.accessed});
                }
                return Decision::proceed;
            },
            [](std::string_view name) {
                // Gives the walk the same name rule that folderDecision applies below the root.
                return clutter::entersFolderNamed(name, clutter::MusicLibraries::skip);
            },
            stop, reports.nextWalk());
    }
    // A stable sort keeps walk order among files of equal size.
    std::stable_sort(result.begin(), result.end(),
                     [](const ClutterFile& a, const ClutterFile& b) { return a.size > b.size; });
    return {std::move(result), reports.unreadable()};
}

} // namespace ferrow
