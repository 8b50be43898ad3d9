#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ferrow {

// The tuning of the large-and-old scan. Every field may be changed after construction.
struct ClutterOptions {
    ClutterOptions(); // the home folder alone as root, and the defaults below

    std::vector<std::string> roots;              // walked in this order
    std::int64_t minimumLargeSize = 104'857'600; // reported whatever its age (100 MiB)
    int oldAfterDays = 365;                      // days without modification or access
    std::int64_t minimumOldSize = 10'485'760; // an old file is reported from this size on (10 MiB)
    std::vector<std::string> exclusions;      // path prefixes of folders never entered

    bool operator==(const ClutterOptions&) const = default;
};

} // namespace ferrow
