#pragma once

#include "platform/trash/TrashFolders.h"

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace ferrow {

// The names of the items directly inside a Trash folder's `files` folder, in directory order,
// hidden ones included. The `files` folder is opened inside the Trash directory without following
// a link. None for a folder that does not exist; nothing at all when it cannot be listed (a link
// in its place included).
std::optional<std::vector<std::string>> trashEntryNames(const platform::TrashFolder& folder);

// The paths of the items of one Trash folder, in directory order, without the file manager's own
// bookkeeping files (".DS_Store", ".localized"). Nothing when the folder is refused (see
// platform::trashFolderFault) or cannot be listed.
std::optional<std::vector<std::string>> trashItemsOf(const platform::TrashFolder& folder,
                                                     uid_t uid);

} // namespace ferrow
