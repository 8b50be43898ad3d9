#pragma once

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace ferrow::platform {

// The URIs under which the desktop's thumbnail cache may have filed a file: the form the GLib
// based file managers write (sub-delimiters such as "(", "+" and "," left as they are) first,
// then the fully percent-encoded one (every byte but the unreserved characters and "/"). Built
// from the path's bytes, so a name that is not UTF-8 has its URIs too.
std::vector<std::string> thumbnailUris(const std::string& path);

// The cache's name of a thumbnail for `uri`: the MD5 of the URI in lower-case hexadecimal, ".png".
std::string thumbnailFileName(const std::string& uri);

// The picture another program of the desktop made of the file at the absolute `path` and left in
// the shared thumbnail cache (the environment's cache folder, "thumbnails/x-large", "large" then
// "normal"): only one whose "Thumb::MTime" text is the file's modification time in seconds and
// whose "Thumb::URI" names this file, so a stale picture of an older file is never shown. The
// cache is only read, never written. Nothing when the file or a matching picture is missing.
std::optional<QImage> sharedThumbnail(const std::string& path);

} // namespace ferrow::platform
