#pragma once

#include "core/HashCombine.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ferrow {

// One measured asset of the photo library, known only by its local identifier.
struct PhotoItem {
    std::string id; // the asset's local identifier in the photo library
    std::optional<std::chrono::system_clock::time_point> creationDate;
    std::int64_t size = 0; // summed resource sizes, or an estimate from the pixel dimensions
    bool isVideo = false;
    bool isScreenshot = false;
    double duration = 0; // seconds
    int pixelWidth = 0;
    int pixelHeight = 0;
    bool isFavorite = false;
    // 1 to 100 for a JPEG, told by its quantisation table; nothing for other files. Copies of
    // one photo at one pixel size differ here when one was saved again, more compressed.
    std::optional<int> jpegQuality{};

    bool operator==(const PhotoItem&) const = default;
};

} // namespace ferrow

template <> struct std::hash<ferrow::PhotoItem> {
    std::size_t operator()(const ferrow::PhotoItem& item) const noexcept {
        using ferrow::hashCombine;
        std::size_t seed = std::hash<std::string>{}(item.id);
        hashCombine(seed, item.creationDate.has_value());
        if (item.creationDate) {
            hashCombine(seed, std::hash<std::int64_t>{}(static_cast<std::int64_t>(
                                  item.creationDate->time_since_epoch().count())));
        }
        hashCombine(seed, std::hash<std::int64_t>{}(item.size));
        hashCombine(seed, item.isVideo);
        hashCombine(seed, item.isScreenshot);
        hashCombine(seed, std::hash<double>{}(item.duration));
        hashCombine(seed, std::hash<int>{}(item.pixelWidth));
        hashCombine(seed, std::hash<int>{}(item.pixelHeight));
        hashCombine(seed, item.isFavorite);
        hashCombine(seed, std::hash<int>{}(item.jpegQuality.value_or(0)));
        return seed;
    }
};
