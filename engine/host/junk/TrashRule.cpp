#include "host/junk/TrashRule.h"

#include "host/junk/FolderModes.h"
#include "host/walker/FileWalker.h"
#include "host/walker/Paths.h"
#include "platform/trash/TrashFolders.h"

namespace ferrow::JunkScanner {

JunkRuleResult trash(const JunkRule& rule, std::stop_token stop) {
    struct Candidate {
        std::string path;
        std::string detail; // "Trash" for the home Trash, else the volume's root
    };
    std::vector<Candidate> candidates;
    bool refused = false;
    for (const auto& folder : platform::trashFolders()) {
        const auto entries = children(folder.files);
        if (!entries) {
            // Only an existing home Trash that cannot be read is a refusal.
            refused = refused || (folder.isHome && paths::exists(folder.files));
            continue;
        }
        for (const auto& entry : *entries) {
            candidates.push_back({entry, folder.isHome ? "Trash" : folder.topdir});
        }
    }
    std::vector<std::string> paths;
    paths.reserve(candidates.size());
    for (const auto& candidate : candidates) {
        paths.push_back(candidate.path);
    }
    const auto sizes = FileWalker::sizes(paths, 6, stop);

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
    result.accessDenied = refused && result.items.empty();
    return result;
}

} // namespace ferrow::JunkScanner
