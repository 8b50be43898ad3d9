#pragma once

#include "platform/trash/TrashFolders.h"

#include <stop_token>
#include <string>
#include <vector>

#include <sys/types.h>

namespace ferrow {

// Empties the given Trash folders: every item directly inside each `files` folder is deleted for
// good (links removed, never followed; the walk never leaves the item's file system; the `files`
// folder is reached inside the Trash directory without following a link), and then its
// ".trashinfo". When any folder is refused (a link, not a folder, not the user's), nothing at
// all is removed. Returns one line per failure, in the order met; none when everything went.
// Stops between two items when `stop` is requested.
std::vector<std::string> emptyTrashFolders(const std::vector<platform::TrashFolder>& folders,
                                           uid_t uid, std::stop_token stop = {});

} // namespace ferrow
