/*
 * Derives views of a scan result: the groups of one kind, copied in their stored order, and the
 * total bytes all findings would free.
 */
#include "core/photos/PhotoScanResult.h"

#include "core/Sum.h"

#include <array>

namespace ferrow {
namespace {

std::vector<PhotoGroup> groupsOfKind(const std::vector<PhotoGroup>& groups, PhotoGroup::Kind kind) {
    std::vector<PhotoGroup> selected;
    for (const auto& group : groups) {
        if (group.kind == kind) {
            // Copies the whole group, its items included.
            selected.push_back(group);
        }
    }
    return selected;
}

} // namespace

std::vector<PhotoGroup> PhotoScanResult::duplicateGroups() const {
    return groupsOfKind(groups, PhotoGroup::Kind::duplicate);
}

std::vector<PhotoGroup> PhotoScanResult::similarGroups() const {
    return groupsOfKind(groups, PhotoGroup::Kind::similar);
}

std::int64_t PhotoScanResult::reclaimable() const {
    const auto itemSize = [](const PhotoItem& item) { return item.size; };
    // Each category is summed on its own, then the four partial sums are added. An item listed in
    // more than one category counts once per list.
    const std::array<std::int64_t, 4> parts{
        sum(groups, [](const PhotoGroup& group) { return group.reclaimable(); }),
        sum(screenshots, itemSize),
        sum(largeVideos, itemSize),
        sum(blurry, itemSize),
    };
    return sum(parts, [](std::int64_t part) { return part; });
}

} // namespace ferrow
