#pragma once

#include <optional>
#include <string>

namespace ferrow::platform {

// The running time in seconds of the video at the absolute `path` as ffprobe reads it from the
// container (Matroska, WebM, AVI and MPEG transport streams too, whose headers the library does
// not read itself). ffprobe is named in the environment's command table or found in its program
// folders; it runs without a shell and with a time limit. Blocks while it runs. Nothing when it is
// not installed, fails, or answers anything but a positive, finite number.
std::optional<double> probedDuration(const std::string& path);

} // namespace ferrow::platform
