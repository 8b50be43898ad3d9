#pragma once

#include <string>

namespace brimvale {

// Whether anything, a link included (never followed), is at the path. Blocking (reads the file
// system).
bool somethingAt(const std::string& path);

} // namespace brimvale
