/*
 * Empties Trash folders in two passes and returns one failure line per problem, or an empty list
 * when everything went. First, every folder is checked with `trashFolderRefusal`. Then each
 * folder's entries are removed one by one through `removeItemBelow` from its Trash directory, and
 * their ".trashinfo" files are unlinked.
 */
#include "host/trashbin/TrashEmptier.h"

#include "core/Paths.h"
#include "host/trash/TrashRefusals.h"
#include "host/trashbin/TrashListing.h"
#include "platform/HomePaths.h"
#include "platform/fs/FileOps.h"

#include <unistd.h>

namespace ferrow {

std::vector<std::string> emptyTrashFolders(const std::vector<platform::TrashFolder>& folders,
                                           uid_t uid, std::stop_token stop) {
    std::vector<std::string> failures;
    for (const platform::TrashFolder& folder : folders) {
        if (auto refusal = trashFolderRefusal(folder, uid)) {
            failures.push_back(std::move(*refusal));
        }
    }
    // A single refused folder stops the run before any folder, including the acceptable ones,
    // loses an item.
    if (!failures.empty()) {
        return failures;
    }

    for (const platform::TrashFolder& folder : folders) {
        const auto names = trashEntryNames(folder);
        // A folder that cannot be listed adds a failure line, but the other folders are still
        // emptied.
        if (!names) {
            failures.push_back("Could not list the Trash folder " +
                               paths::abbreviatedPath(folder.files) + ".");
            continue;
        }
        for (const std::string& name : *names) {
            // `stop` is checked before each item, so a stop leaves the remaining items untouched
            // and returns the failures gathered so far.
            if (stop.stop_requested()) {
                return failures;
            }
            const std::string item = paths::appending(folder.files, name);
            if (const std::error_code error = platform::removeItemBelow(folder.directory, item)) {
                failures.push_back("Could not remove " + paths::abbreviatedPath(item) + ": " +
                                   error.message());
                // An item that failed to be removed keeps its ".trashinfo".
                continue;
            }
            // The description of an item that is gone; one that cannot be removed describes
            // nothing and harms nothing.
            ::unlink(paths::appending(folder.info, name + ".trashinfo").c_str());
        }
    }
    return failures;
}

} // namespace ferrow
