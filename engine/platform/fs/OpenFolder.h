#pragma once

#include "platform/fs/UniqueFd.h"

#include <string>
#include <system_error>

namespace ferrow::platform {

// Opens the folder at `path` the way a path names it, links followed. A path too long to be named
// at once is opened one folder at a time. On failure holds nothing, and `error` says why.
[[nodiscard]] UniqueFd openFolder(const std::string& path, std::error_code& error);

// Opens the folder holding the item at `path` as `openFolder` does (the current folder for a name
// without "/"), and sets `name` to the item's name in it. A path whose last component is empty,
// "." or ".." fails with EINVAL.
[[nodiscard]] UniqueFd openParent(const std::string& path, std::string& name,
                                  std::error_code& error);

// Opens the folder `name` of the open folder `folder` without following a link: a link fails with
// ELOOP ("Too many levels of symbolic links"), anything else that is no folder with ENOTDIR.
[[nodiscard]] UniqueFd openSubfolder(int folder, const std::string& name, std::error_code& error);

// Opens the folder holding the item at `path`, which lies strictly inside the folder `base`: `base`
// as a path names it, then each folder below it, down to the item's parent, with `openSubfolder`,
// so that a link on the way fails with ELOOP. Both paths are absolute and written without ".",
// ".." or empty components, or a trailing "/"; any other pair fails with EINVAL. The item itself
// is not looked at.
[[nodiscard]] UniqueFd openParentBelow(const std::string& base, const std::string& path,
                                       std::error_code& error);

} // namespace ferrow::platform
