#pragma once

#include "platform/fs/RegularFile.h"

#include <QImage>

#include <optional>
#include <string>

namespace ferrow::platform {

// What the primary image of a HEIF/HEIC file tells without decoding its pixels.
struct HeifInfo {
    int pixelWidth = 0; // as shown: rotation and mirroring of the file applied
    int pixelHeight = 0;
    std::string exif; // the EXIF block from its TIFF header on; empty when there is none
};

// Reads the primary image's description through libheif. Nothing when the file is no HEIF file
// libheif can read.
std::optional<HeifInfo> readHeifInfo(const RegularFile& file);

// Decodes the primary image, upright, fitted inside `maxSide` x `maxSide` (aspect kept, never
// enlarged). An embedded thumbnail is used when it is at least that large. Nothing when the file
// cannot be decoded (no decoder for its coding, damaged data, an image beyond libheif's limits).
std::optional<QImage> decodeHeif(const RegularFile& file, int maxSide);

} // namespace ferrow::platform
