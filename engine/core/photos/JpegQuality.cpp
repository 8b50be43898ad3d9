#include "core/photos/JpegQuality.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace ferrow {
namespace {

using Table = std::array<int, 64>;

// The standard luminance table, in the zig-zag order in which a DQT segment stores its values.
constexpr Table standardLuminance{
    16, 11, 12,  14,  12,  10, 16, 14,  13,  14,  18,  17,  16, 19,  24,  40,
    26, 24, 22,  22,  24,  49, 35, 37,  29,  40,  58,  51,  61, 60,  57,  51,
    56, 55, 64,  72,  92,  78, 64, 68,  87,  69,  55,  56,  80, 109, 81,  87,
    95, 98, 103, 104, 103, 62, 77, 113, 121, 112, 100, 120, 92, 101, 103, 99,
};

// The table the common encoder writes for `quality` (values kept within a baseline byte).
Table scaledTable(int quality) {
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    Table table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = std::clamp((standardLuminance[i] * scale + 50) / 100, 1, 255);
    }
    return table;
}

// Table 0 of the segment, which may hold several tables of 8- or 16-bit values.
std::optional<Table> luminanceTable(std::string_view segment) {
    std::size_t at = 0;
    while (at < segment.size()) {
        const auto head = static_cast<unsigned char>(segment[at++]);
        const bool wide = (head >> 4) != 0;
        const int id = head & 0x0F;
        const std::size_t bytes = wide ? 128 : 64;
        if (segment.size() - at < bytes) {
            return std::nullopt;
        }
        if (id == 0) {
            Table table{};
            for (std::size_t i = 0; i < table.size(); ++i) {
                const auto byte = [&](std::size_t k) {
                    return static_cast<int>(static_cast<unsigned char>(segment[at + k]));
                };
                table[i] = wide ? byte(2 * i) << 8 | byte(2 * i + 1) : byte(i);
            }
            return table;
        }
        at += bytes;
    }
    return std::nullopt;
}

} // namespace

std::optional<int> jpegQuality(std::string_view segment) {
    const auto table = luminanceTable(segment);
    if (!table) {
        return std::nullopt;
    }
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    // From the top down, so that of qualities giving one table the highest is told.
    for (int quality = 100; quality >= 1; --quality) {
        const Table scaled = scaledTable(quality);
        long distance = 0;
        for (std::size_t i = 0; i < scaled.size(); ++i) {
            distance += std::abs(scaled[i] - (*table)[i]);
        }
        if (distance < bestDistance) {
            best = quality;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace ferrow
