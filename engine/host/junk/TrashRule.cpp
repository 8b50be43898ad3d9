/*
 * Gathers the entries of every Trash folder as review items for permanent deletion. It first lists
 * each folder and notes whether the home Trash refused, then sizes all entries in a single
 * trashItemSizes call. The result is refused only when nothing was found at all.
 */
#include "host/junk/TrashRule.h"

#include "core/Paths.h"
#include "host/trashbin/TrashListing.h"
#include "host/trashbin/TrashSizes.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "platform/trash/TrashFolders.h"

namespace ferrow::JunkScanner {

JunkRuleResult trash(const JunkRule& rule, std::stop_token stop) {
    struct Candidate {
        std::string path;
        std::string detail; // "Trash" for the home Trash, else the volume's root
    };
    // Every folder's entries are collected before any sizing, so all paths can be measured in one
    // batch.
    std::vector<Candidate> candidates;
    bool refused = false;
    // Set only for the home Trash; it tells whether the refusal comes from the folder's own
    // permissions.
    bool ownFolderClosed = false;
    const uid_t uid = platform::Environment::current()->uid;
    for (const auto& folder : platform::trashFolders()) {
        // A refused Trash folder offers nothing: what a link leads to is no item of the Trash.
        const auto items = trashItemsOf(folder, uid);
        if (!items) {
            // Only an existing home Trash that cannot be read is a refusal.
            if (folder.isHome && paths::exists(folder.directory)) {
                refused = true;
                // A missing fault, or a fault of the unreadable kind, counts as the folder's own
                // permissions; other faults leave the flag false.
                const auto fault = platform::trashFolderFault(folder, uid);
                ownFolderClosed =
                    !fault || fault->kind == platform::TrashFolderFault::Kind::unreadable;
            }
            continue;
        }
        for (const std::string& item : *items) {
            candidates.push_back({item, folder.isHome ? "Trash" : folder.topdir});
        }
    }
    std::vector<std::string> paths;
    paths.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        paths.push_back(candidate.path);
    }
    // Sizes come back keyed by path; a path the batch did not measure shows as 0.
    const auto sizes = trashItemSizes(paths, stop);

    JunkRuleResult result{.rule = rule, .items = {}, .accessDenied = false};
    for (const auto& candidate : candidates) {
        const auto measured = sizes.find(candidate.path);
        result.items.push_back(JunkItem{
            .url = candidate.path,
            .name = paths::lastComponent(candidate.path),
            .detail = candidate.detail,
            .size = measured == sizes.end() ? 0 : measured->second,
            .safety = Safety::review,
            .ruleID = rule.id,
            .action = CleanAction::deletePermanently(),
            .modified = FileWalker::modificationDate(candidate.path),
        });
    }
    // A refused home Trash is hidden by any item found in another volume's Trash.
    result.accessDenied = refused && result.items.empty();
    result.deniedByOwnPermissions = result.accessDenied && ownFolderClosed;
    return result;
}

} // namespace ferrow::JunkScanner
