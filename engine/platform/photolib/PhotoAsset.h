#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ferrow::platform {

// The kind of media an asset holds, with the photo library's numbering.
enum class PhotoMediaType { unknown = 0, image = 1, video = 2, audio = 3 };

// The media subtype bit of a screenshot.
inline constexpr unsigned screenshotSubtype = 4;

// One asset of the photo library as the library describes it.
struct PhotoAsset {
    std::string localIdentifier; // the file's path relative to the library's root
    std::optional<std::chrono::system_clock::time_point> creationDate;
    PhotoMediaType mediaType = PhotoMediaType::unknown;
    unsigned mediaSubtypes = 0;
    double duration = 0; // seconds; 0 for photos and for videos whose header is not read
    int pixelWidth = 0;  // as shown (turned upright)
    int pixelHeight = 0;
    std::optional<int> jpegQuality{}; // 1 to 100, told by a JPEG's quantisation table
    bool isFavorite = false;
    bool isHidden = false;
    // The size in bytes of each of the asset's resources (here: its one file).
    std::vector<std::int64_t> resourceSizes;
    // The file's modification time, which a copy made to keep it keeps.
    std::chrono::system_clock::time_point modificationDate{};
    // The file's status change time when it was read (seconds and nanoseconds since 1970), which
    // tells the file described from one put at its path later.
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const PhotoAsset&) const = default;
};

} // namespace ferrow::platform
