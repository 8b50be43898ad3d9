#pragma once

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace ferrow::platform {

// The program that makes a picture of a video, named in the environment's command table
// ("ffmpegthumbnailer") or else found in its program folders; nothing when it is not installed.
std::optional<std::string> videoThumbnailer();

// The thumbnailer's argument list for a frame of `video` written as a PNG to `output`, its
// longer side `maxSide`.
std::vector<std::string> videoThumbnailerArguments(const std::string& video,
                                                   const std::string& output, int maxSide);

// A frame of the video at the absolute `path`, made by the thumbnailer: run without a shell,
// with a time limit, writing into a private temporary file of our own cache folder (removed
// afterwards). The video's access time is set back to what it was before the program read it,
// where the system lets us (the video's owner). Blocks while the program runs: call it off the
// GUI thread. Nothing when the path is no regular file, or the program is missing, fails, runs
// out of time or writes no image.
std::optional<QImage> videoFrame(const std::string& path, int maxSide);

} // namespace ferrow::platform
