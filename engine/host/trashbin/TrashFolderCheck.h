#pragma once

#include "platform/trash/TrashFolders.h"

#include <optional>
#include <string>

#include <sys/types.h>

namespace ferrow {

// Why a Trash folder must not be listed or emptied: its directory, its `files` or its `info`
// folder is a link, not a folder, or not the user's. Nothing when it may be used; a folder that
// does not exist yet may be used (it holds nothing).
[[nodiscard]] std::optional<std::string> trashFolderRefusal(const platform::TrashFolder& folder,
                                                            uid_t uid);

} // namespace ferrow
