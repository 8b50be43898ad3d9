#pragma once

#include <optional>
#include <string>

namespace ferrow::platform {

// The real path of an existing item: absolute, every link resolved, no "." or "..". Nothing when
// it cannot be resolved; `errno` then tells why, as `realpath` left it.
std::optional<std::string> realPath(const std::string& path);

} // namespace ferrow::platform
