#pragma once

#include <string>

// What the file system says of a path.
namespace ferrow::paths {

// Whether an item exists at the path, following links (a dangling link does not exist).
bool exists(const std::string& path);
// Whether an item exists at the path and is a folder, following links.
bool isDirectory(const std::string& path);

} // namespace ferrow::paths
