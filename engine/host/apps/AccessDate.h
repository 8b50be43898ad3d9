#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace ferrow {

// When the file was last read, from its access time; nothing when it cannot be examined or lies
// on a file system mounted without access times.
std::optional<std::chrono::system_clock::time_point> accessDate(const std::string& path);

} // namespace ferrow
