#pragma once

#include "core/Text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ferrow {

// Reads a small kernel-made text file (/proc, /sys, /etc) whole, up to `maxBytes`. Such files
// report a size of 0, so they are read until the end rather than by their size. Nothing when the
// file cannot be opened or read, or is no regular file (a pipe or device in its place).
std::optional<std::string> readKernelFile(const std::string& path,
                                          std::size_t maxBytes = 256 * 1024);

// The first line of such a file without its line break (sysfs attributes hold one value).
std::optional<std::string> readKernelLine(const std::string& path);

// Parses a decimal unsigned integer that makes up the whole text (surrounding blanks allowed).
std::optional<std::uint64_t> parseUnsigned(std::string_view text);
std::optional<std::int64_t> parseSigned(std::string_view text);

// The lines of a "key: value" file (/proc/meminfo, status, cpuinfo, net/dev) that hold a ':', as
// the text before the first ':' and the text after it, neither trimmed; other lines are left out.
std::vector<std::pair<std::string_view, std::string_view>> colonFields(std::string_view text);

// A kernel size such as "  16384 kB" in bytes; nothing when it is negative or does not fit a
// 64-bit count of bytes (a damaged or hostile file).
std::optional<std::int64_t> parseKiBAsBytes(std::string_view text);

} // namespace ferrow
