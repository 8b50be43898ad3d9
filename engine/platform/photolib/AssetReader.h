#pragma once

#include "platform/photolib/PhotoAsset.h"

#include <optional>
#include <string>
#include <string_view>

namespace ferrow::platform {

// The media type a file name announces by its extension (letter case ignored): photos and
// videos; anything else is unknown and no asset.
PhotoMediaType mediaTypeOfName(std::string_view name);

// Whether a file of the library is a screenshot by its place: its name starts like the names
// desktop screenshot tools give ("Screenshot", "Screen Shot", letter case ignored), or one of the
// folders it lies in (below the root) is named "Screenshots".
bool isScreenshotName(std::string_view localIdentifier);

// Describes the file at `path` (an asset of the library under `localIdentifier`): its size,
// status change and modification times, its capture date (EXIF DateTimeOriginal with sub-seconds
// and offset, or a movie header's creation time, else the file's modification time), pixel sizes as
// shown, a JPEG's quality, a movie's duration, and the screenshot subtype. Favourite and hidden
// marks are left to the caller. Nothing when the file cannot be opened as a regular file or its
// name announces no media.
std::optional<PhotoAsset> readAsset(const std::string& path, const std::string& localIdentifier);

// Whether the file name is one libheif reads (HEIC, HEIF, AVIF).
bool isHeifName(std::string_view name);

} // namespace ferrow::platform
