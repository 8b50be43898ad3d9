#pragma once

#include "core/photos/FeaturePrint.h"
#include "core/photos/PhotoGroup.h"
#include "core/photos/PhotoItem.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace ferrow {

// Look-alike grouping: photos are cut into time windows, and successive photos of a window whose
// feature prints are close are chained into clusters.

// Cuts photos (in library order) into runs in which each photo was created at most `window`
// seconds after the one before it; only runs of two or more photos are windows. A photo without
// a creation date neither joins nor ends a run.
std::vector<std::vector<PhotoItem>> timeWindows(const std::vector<PhotoItem>& photos,
                                                double window);

// A photo of a time window with its feature print.
struct PrintedPhoto {
    PhotoItem item;
    FeaturePrint print;
};

// Chains the prints in order: each photo joins the current cluster when its distance to the photo
// just before it is at most `threshold`, otherwise it starts a new cluster. A distance that cannot
// be computed counts as the largest float; a NaN distance starts a new cluster. Every cluster is
// returned, singletons included.
std::vector<std::vector<PhotoItem>> cluster(const std::vector<PrintedPhoto>& prints,
                                            float threshold);

// The score an item without an aesthetics score counts when the kept photo is chosen.
inline constexpr float missingScore = -1.0F;

// The look-alike group of one cluster (two or more items). The items are taken in order, the
// first one kept so far; a later item of as many pixels as the kept one is kept instead when both
// are JPEGs and its quality is higher, and is not when its quality is lower. Otherwise a later
// item is kept instead when its score exceeds the kept one's by `noise` or more, or, when the two
// scores lie less than `noise` apart, when it has more pixels, or as many pixels and more bytes
// (an item without score counts `missingScore`). With no noise and no JPEG qualities that is the
// first item of the best score. The reasons are "Best aesthetics score" ("Least compressed" when
// an item scores above the kept one by `noise` or more) and, when the kept item has a score,
// "Score " with that score to two decimals.
PhotoGroup similarGroup(std::vector<PhotoItem> items,
                        const std::unordered_map<std::string, float>& scores, float noise = 0.0F);

} // namespace ferrow
