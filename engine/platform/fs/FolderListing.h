#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace ferrow::platform {

// The names in one folder, "." and ".." left out, in the order the file system gives them.
struct FolderListing {
    std::vector<std::string> names;
    // Why the folder could not be opened or read to its end; the names read until then are kept.
    std::error_code error;
};

// Lists the folder at `path`.
[[nodiscard]] FolderListing listFolder(const std::string& path);

// Lists an open folder; the descriptor stays open and its own read position is untouched.
[[nodiscard]] FolderListing listFolder(int folder);

} // namespace ferrow::platform
