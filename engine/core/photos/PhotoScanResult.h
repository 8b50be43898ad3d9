#pragma once

#include "core/photos/PhotoGroup.h"
#include "core/photos/PhotoItem.h"

#include <cstdint>
#include <vector>

namespace ferrow {

// The whole outcome of one photo-library scan. A default-made result is the empty one.
struct PhotoScanResult {
    int totalCount = 0;                 // assets the library fetch returned
    std::int64_t totalBytes = 0;        // summed size of every measured asset
    std::vector<PhotoGroup> groups;     // duplicates and look-alikes, by reclaimable descending
    std::vector<PhotoItem> screenshots; // library order
    std::vector<PhotoItem> largeVideos; // largest first, equal sizes in library order
    std::vector<PhotoItem> blurry;      // library order

    // The groups of one kind, in the order of `groups`.
    std::vector<PhotoGroup> duplicateGroups() const;
    std::vector<PhotoGroup> similarGroups() const;

    // Every group's reclaimable, then the sizes of the screenshots, the large videos and the
    // blurry photos, added in that order. An overflow is fatal.
    std::int64_t reclaimable() const;

    bool operator==(const PhotoScanResult&) const = default;
};

} // namespace ferrow
