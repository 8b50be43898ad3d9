/*
 * Turns the records of ProjectDependencies::find into junk items. It searches the chosen roots,
 * measures all found folders in one FileWalker::sizes call, and keeps the folders of at least
 * minimumSize. Each item's detail names the project's age, the restore command and the project
 * folder.
 */
#include "host/junk/OldProjectDependencies.h"

#include "core/Paths.h"
#include "core/RelativeDate.h"
#include "host/junk/ProjectDependencies.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/HomePaths.h"

namespace ferrow::JunkScanner {
namespace {

constexpr std::int64_t minimumSize = 1'048'576; // 1 MiB
// Passed to FileWalker::sizes as its concurrency limit.
constexpr int maxConcurrentSizes = 6;

} // namespace

JunkRuleResult projectDependencies(const JunkRule& rule, int olderThanDays,
                                   const JunkScanOptions& options, std::stop_token stop) {
    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    const auto roots =
        options.projectRoots.empty() ? ProjectDependencies::defaultRoots() : options.projectRoots;
    const auto found =
        ProjectDependencies::find(roots, olderThanDays, options.exclusions, {}, stop);

    std::vector<std::string> folders;
    folders.reserve(found.size());
    for (const auto& record : found) {
        folders.push_back(record.url);
    }
    const auto sizes = FileWalker::sizes(folders, maxConcurrentSizes, stop);
    const auto now = platform::Environment::current()->now();
    for (const auto& record : found) {
        const auto measured = sizes.find(record.url);
        // A folder with no measured size, or one under 1 MiB, is left out: 900 KiB is dropped, 5
        // MiB is kept.
        if (measured == sizes.end() || measured->second < minimumSize) {
            continue;
        }
        std::string detail = "Untouched " + relativeDateText(record.lastActive, now) +
                             " · restore with " + ProjectDependencies::restore(record.kind) +
                             " · " + paths::abbreviatedPath(record.project);
        // Flutter build records always report a lockfile, so they always get review safety and no
        // warning prefix.
        if (!record.hasLockfile) {
            detail = "No lockfile: a reinstall may pick newer versions · " + detail;
        }
        result.items.push_back(JunkItem{
            .url = record.url,
            .name = paths::lastComponent(record.project) + " · " +
                    ProjectDependencies::title(record.kind),
            .detail = std::move(detail),
            .size = measured->second,
            .safety = record.hasLockfile ? Safety::review : Safety::careful,
            .ruleID = rule.id,
            .action = CleanAction::trash(),
            .modified = record.lastActive,
        });
    }
    return result;
}

} // namespace ferrow::JunkScanner
