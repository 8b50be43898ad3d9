#pragma once

#include "core/Paths.h"

#include <string>
#include <string_view>

// The path helpers that read the user's home folder from the engine's environment.
namespace ferrow::paths {

// The current user's home folder (from the engine's environment).
std::string home();

// "~/x" gives the home folder with "x" appended; any other text is taken as a path as it stands,
// a relative one resolved against the current folder ("~" alone is not expanded).
std::string expanding(std::string_view text);

// The path with the home folder shown as "~" ("~" for the home itself); otherwise unchanged.
std::string abbreviatedPath(std::string_view path);

} // namespace ferrow::paths
