#pragma once

#include <cstdint>

namespace ferrow {

// The tuning of one photo-library scan; a default-made value holds the defaults.
struct PhotoScanOptions {
    // Largest gap in seconds between successive photos of one time window.
    double burstWindow = 90.0;
    // Largest feature-print distance between successive photos of one look-alike group.
    float similarDistance = 0.45F;
    // Smallest size of a large video (200 MiB); a video of exactly this size is large.
    std::int64_t largeVideoBytes = 209'715'200;
    // A photo whose aesthetics score lies strictly below this value is blurry.
    float blurryScore = -0.35F;
    // Whether the blur test runs at all.
    bool detectBlurry = true;

    bool operator==(const PhotoScanOptions&) const = default;
};

} // namespace ferrow
