#pragma once

#include "platform/trash/TrashFolders.h"

#include <optional>
#include <string>

namespace ferrow::platform {

// What the ".trashinfo" of an item in the Trash says about it.
struct TrashInfo {
    std::string original;     // where the item was: the Path key decoded, made absolute
    std::string deletionDate; // the DeletionDate key as written ("2026-12-16T13:45:22")
};

// The ".trashinfo" of the item `name` lying directly in the `files` folder of `folder`, read from
// its `info` folder without following a link. A Path relative to the volume is taken against the
// folder's `topdir`. Nothing when the file is missing, no regular file, too large, or lacks
// either key in its "[Trash Info]" group.
std::optional<TrashInfo> readTrashInfo(const TrashFolder& folder, const std::string& name);

} // namespace ferrow::platform
