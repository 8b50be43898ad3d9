#pragma once

#include <optional>
#include <string_view>

namespace ferrow {

// The quality a JPEG was saved at, told by its luminance quantisation table: the quality (1 to
// 100) whose table, the standard luminance table scaled as the common JPEG encoder scales it, lies
// closest to the file's (an encoder of that kind gives back exactly the quality it was asked
// for; any other encoder gets the nearest one). `segment` is the content of one DQT segment (the
// bytes after its length); nothing when it holds no table 0 or is cut short.
std::optional<int> jpegQuality(std::string_view segment);

} // namespace ferrow
