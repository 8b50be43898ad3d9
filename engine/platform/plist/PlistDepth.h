#pragma once

#include <cstdint>
#include <string>

namespace ferrow::platform {

// What a property list may grow to once parsed.
struct PlistLimits {
    int maxDepth = 64; // containers inside containers
    // Objects and bytes of text and data once every reference of a binary list is expanded: the
    // parser underneath copies a shared object once for each reference to it.
    std::uint64_t maxExpandedObjects = std::uint64_t{1} << 20;
    std::uint64_t maxExpandedBytes = std::uint64_t{64} << 20;
};

// Whether the containers of a property list (XML or binary) nest no deeper than the limit, no
// string or key holds U+0000, the binary object graph holds no cycle and its expansion stays
// within the limits. The parser underneath recurses without limit, expands shared objects and
// aborts on a string holding U+0000, so hostile files are turned away before they reach it. The
// check reads each object of a binary list once.
bool plistWithinLimits(const std::string& bytes, const PlistLimits& limits);

} // namespace ferrow::platform
