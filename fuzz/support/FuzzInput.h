#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// The separator line between the files of an input that stands for several files.
inline constexpr std::string_view partSeparator = "\n====\n";

// The fuzzer's bytes as text.
inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each separator line; at most `maxParts` parts, the last one keeps the rest.
std::vector<std::string_view> parts(std::string_view input, std::size_t maxParts);

} // namespace fuzz
