#pragma once

#include <cstdint>
#include <string>

namespace ferrow {

// The one text form of a byte count: decimal file-size units (1 KB = 1,000 bytes), adaptive
// precision (bytes and KB whole, MB one decimal, GB and above two, trailing zeros dropped), zero
// written as a number, every negative count written like zero.
struct ByteFormat {
    static std::string string(std::int64_t bytes);
};

// The same text as ByteFormat::string.
inline std::string bytesString(std::int64_t bytes) {
    return ByteFormat::string(bytes);
}

} // namespace ferrow
