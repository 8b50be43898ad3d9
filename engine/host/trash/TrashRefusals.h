#pragma once

#include "platform/trash/TrashFolders.h"

#include <optional>
#include <string>

#include <sys/types.h>

namespace ferrow {

// The text shown for a Trash folder that is refused.
std::string describe(const platform::TrashFolderFault& fault);

// Why a Trash folder must not be listed, measured or emptied (see platform::trashFolderFault):
// its directory, its `files` or its `info` folder is a link, not a folder, or not the user's.
// Nothing when it may be used; a folder that does not exist yet may be used (it holds nothing).
[[nodiscard]] std::optional<std::string> trashFolderRefusal(const platform::TrashFolder& folder,
                                                            uid_t uid);

// Why the item at `path`, found in the Trash as `holding` says (see platform::trashHolding), must
// not be taken out of it, deleted for good or put back: it is not strictly inside a Trash
// folder's `files` folder (a protected location), its Trash folder is refused, or a link lies on
// the way (a path that leaves its folder). Nothing when it may be. The reason names `path` unless
// it is `named`, the path the failure line names already.
[[nodiscard]] std::optional<std::string> trashItemRefusal(const platform::TrashHolding& holding,
                                                          const std::string& path,
                                                          const std::string& named);

} // namespace ferrow
