#pragma once

#include "platform/fs/RegularFile.h"

#include <chrono>
#include <optional>

namespace ferrow::platform {

// What the header of an MP4 or QuickTime movie tells about it.
struct MovieHeader {
    double duration = 0; // seconds
    int pixelWidth = 0;  // of the first video track, as shown (a quarter turn swaps the sides)
    int pixelHeight = 0;
    std::optional<std::chrono::system_clock::time_point> creationDate; // absent when unset (0)
};

// Reads the movie header box ("moov" with "mvhd", and "tkhd" of the first video track) of an
// ISO base media file (MP4, M4V, MOV, 3GP). The boxes are walked by their sizes without reading
// the media data; every size is checked against its container and the file, and the walk gives
// up after a fixed number of boxes, so a damaged or hostile file gives nothing rather than a
// long or out-of-bounds read. Nothing when the file holds no movie header.
std::optional<MovieHeader> readMovieHeader(const RegularFile& file);

} // namespace ferrow::platform
