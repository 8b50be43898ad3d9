#pragma once

#include "host/junk/JunkLocation.h"

#include <optional>
#include <string>
#include <vector>

namespace ferrow {

// The system-wide folders the administrator's cleanup rules empty, each with the filter its rule
// applies to what it holds (rotated logs only, package archives only, ...): the rules' own
// absolute paths and their Linux system locations, taken from the catalogue itself, so that what
// a scan offers and what the administrator helper accepts are one list. Paths are as on the real
// root.
std::vector<JunkLocation> adminJunkLocations();

// Why the item at `path` may not be removed as the administrator, or nothing when it may: `path`
// lies below `root` (the folder standing for "/": "/" itself for the real system), is written
// without ".", ".." or empty components, and below `root` lies directly inside a folder of
// `table` ("*" standing for one folder) whose filter offers its name. Every folder from `root`
// down to the item's parent is opened without following a link, and a link on the way refuses
// the item. A folder that is missing or cannot be opened otherwise is left for the removal to
// report.
std::optional<std::string> adminRemovalRefusal(const std::string& root, const std::string& path,
                                               const std::vector<JunkLocation>& table);

} // namespace ferrow
