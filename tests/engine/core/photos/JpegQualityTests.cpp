/*
 * Checks jpegQuality, which reads a quantization table segment and estimates the encoder quality
 * from table 0, using segments built by hand.
 */
#include "core/photos/JpegQuality.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace ferrow {
namespace {

// The standard luminance table in zig-zag order: what an encoder writes at quality 50.
constexpr std::array<int, 64> standardTable{
    16, 11, 12,  14,  12,  10, 16, 14,  13,  14,  18,  17,  16, 19,  24,  40,
    26, 24, 22,  22,  24,  49, 35, 37,  29,  40,  58,  51,  61, 60,  57,  51,
    56, 55, 64,  72,  92,  78, 64, 68,  87,  69,  55,  56,  80, 109, 81,  87,
    95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99,
};

// One table of a DQT segment: its precision and id byte, then its values.
std::string table(int id, const std::array<int, 64>& values, bool wide = false) {
    // The first byte carries the precision in its high nibble (0x10 for 16-bit values) and the
    // table id in its low nibble. 16-bit values go high byte first.
    std::string bytes(1, char((wide ? 0x10 : 0x00) | id));
    for (const int value : values) {
        if (wide) {
            bytes += char(value >> 8);
        }
        bytes += char(value & 0xFF);
    }
    return bytes;
}

std::array<int, 64> filled(int value) {
    // A table of one repeated step, used for the two ends of the quality scale.
    std::array<int, 64> values{};
    values.fill(value);
    return values;
}

TEST(JpegQuality, ReadsTableZeroOfASegment) {
    // Only table 0 is read: one placed behind table 1 is found, table 1 alone gives nullopt, and
    // so does a segment cut below the 65 bytes of one 8-bit table. Steps of 1 give 100 and steps
    // of 255 give 1.
    const struct {
        const char* name;
        std::string segment;
        std::optional<int> quality;
    } cases[] = {
        {"the standard table", table(0, standardTable), 50},
        {"the standard table in 16-bit values", table(0, standardTable, true), 50},
        {"behind a chroma table", table(1, filled(99)) + table(0, standardTable), 50},
        {"every step 1", table(0, filled(1)), 100},
        {"every step at the byte's limit", table(0, filled(255)), 1},
        {"a chroma table only", table(1, standardTable), std::nullopt},
        {"cut short", table(0, standardTable).substr(0, 60), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jpegQuality(c.segment), c.quality) << c.name;
    }
}

} // namespace
} // namespace ferrow
