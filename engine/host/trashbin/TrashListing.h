#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ferrow {

// The names of the items directly inside a Trash `files` folder, in directory order, hidden ones
// included. None for a folder that does not exist; nothing at all when it cannot be listed.
std::optional<std::vector<std::string>> trashEntryNames(const std::string& files);

} // namespace ferrow
