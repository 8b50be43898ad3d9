#pragma once

#include "host/clutter/ClutterFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ferrow {

// Files whose contents are byte for byte the same.
struct DuplicateSet {
    // Names the set within its search: the device and inode of its first file in walk order, in
    // hexadecimal ("fd01:2a3b"); no two sets of one search share it.
    std::string id;
    std::vector<ClutterFile> files; // at least two, earliest modification first

    // The file to keep: the earliest modified, the first of equal earliest dates. Asking an
    // empty set is a fatal error.
    const ClutterFile& keeper() const;
    // Allocated bytes freed by removing every file but the keeper.
    std::int64_t reclaimable() const;

    bool operator==(const DuplicateSet&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::DuplicateSet> {
    std::size_t operator()(const ferrow::DuplicateSet& set) const noexcept;
};
