#pragma once

#include <cstdint>
#include <string>

namespace ferrow {

// Capacity figures of one volume.
struct DiskInfo {
    std::int64_t total = 0;
    std::int64_t available = 0; // what an ordinary user may still write

    std::int64_t used() const { return total - available; }
    bool operator==(const DiskInfo&) const = default;

    // The figures of the volume that holds `path`; 0 and 0 when they cannot be read.
    static DiskInfo current(const std::string& path);
};

} // namespace ferrow
