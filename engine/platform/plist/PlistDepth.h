#pragma once

#include <string>

namespace ferrow::platform {

// Whether the containers of a property list (XML or binary) nest no deeper than `maxDepth` and
// the binary object graph holds no cycle. The parser underneath recurses without limit, so
// hostile files are turned away before they reach it.
bool plistNestingWithin(const std::string& bytes, int maxDepth);

} // namespace ferrow::platform
