#pragma once

#include <cstdint>
#include <string>

namespace ferrow {

// The one text form of a byte count: decimal file-size units (1 KB = 1,000 bytes), adaptive
// precision (bytes and KB whole, MB one decimal, GB and above two, trailing zeros dropped), zero
// written as a number, every negative count written like zero.
struct ByteFormat {
    static std::string string(std::int64_t bytes);

    // The parts of that text: the count in its unit, already rounded to the unit's fraction
    // digits, and the unit's name ("byte", "bytes", "KB", ... "EB"). A display in another
    // language writes `value` with its own separators, dropping trailing zeros.
    struct Quantity {
        double value = 0;
        int fractionDigits = 0;
        std::string unit;
    };
    static Quantity quantity(std::int64_t bytes);
};

// The same text as ByteFormat::string.
inline std::string bytesString(std::int64_t bytes) {
    return ByteFormat::string(bytes);
}

} // namespace ferrow
