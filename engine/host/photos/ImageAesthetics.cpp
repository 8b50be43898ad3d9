#include "host/photos/ImageAnalysis.h"
#include "host/photos/ImagePlanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace ferrow {
namespace {

using imageplanes::Plane;

// Tiles per side, and how many of the tiles with the most detail are judged: a sharp subject
// before a soft background makes a sharp photo.
constexpr int tilesPerSide = 4;
constexpr int judgedTiles = 4;
// Below this mean squared luma step between neighbours the image has no detail to judge.
constexpr double minimumDetail = 0.02;
// The map of the sharpness ratio to -1..1: log2 of the ratio at which the score is 0, and the
// score gained per doubling of the ratio.
constexpr double neutralLog2Ratio = -1.0;
constexpr double scorePerDoubling = 0.4;

// The energy of first and of second differences between neighbours, per tile.
struct TileEnergy {
    double slope = 0;
    double curvature = 0;
    double samples = 0;
};

// Energies taken off per sample, so that the level steps of a smooth, low-contrast image do not
// pass for detail: half of what rounding to whole luma levels alone would add (uniform rounding
// noise of variance 1/12 gives first differences 2/12 and second differences 6/12). Half keeps
// the detail of a sharp image of a tenth of the full contrast.
constexpr double roundingSlope = 0.5 * 2.0 / 12.0;
constexpr double roundingCurvature = 0.5 * 6.0 / 12.0;

// Blur takes away the high frequencies first: it lowers the energy of second differences much
// more than that of first differences. Their ratio is the sharpness; both scale with the square
// of the contrast, so the ratio does not depend on it.
std::vector<TileEnergy> tileEnergies(const Plane& luma) {
    const int width = luma.width;
    const int height = luma.height;
    std::vector<TileEnergy> tiles(static_cast<std::size_t>(tilesPerSide * tilesPerSide));
    const auto tileSpans = [](int count) {
        std::vector<int> span(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            span[std::size_t(i)] = std::min(tilesPerSide - 1, i * tilesPerSide / count);
        }
        return span;
    };
    const auto columnTile = tileSpans(width);
    const auto rowTile = tileSpans(height);
    const auto add = [&](int x, int y, float previous, float current, float next) {
        const double slope = double(current) - previous;
        const double curvature = double(next) - 2.0 * current + previous;
        TileEnergy& tile = tiles[std::size_t(rowTile[std::size_t(y)]) * tilesPerSide +
                                 std::size_t(columnTile[std::size_t(x)])];
        tile.slope += slope * slope;
        tile.curvature += curvature * curvature;
        tile.samples += 1;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 1; x + 1 < width; ++x) {
            add(x, y, luma.at(x - 1, y), luma.at(x, y), luma.at(x + 1, y));
        }
    }
    for (int y = 1; y + 1 < height; ++y) {
        for (int x = 0; x < width; ++x) {
            add(x, y, luma.at(x, y - 1), luma.at(x, y), luma.at(x, y + 1));
        }
    }
    for (auto& tile : tiles) {
        tile.slope = std::max(0.0, tile.slope - roundingSlope * tile.samples);
        tile.curvature = std::max(0.0, tile.curvature - roundingCurvature * tile.samples);
    }
    return tiles;
}

// Graphics and documents: a few flat colours cover almost all of the image, and most pixels
// equal their neighbour exactly.
bool looksLikeUtility(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Colours cut to 4 bits a channel.
    std::vector<int> colours(4096);
    std::int64_t flat = 0;
    std::int64_t pixels = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x] & 0xffffffU;
            ++colours[((pixel >> 12) & 0xf00U) | ((pixel >> 8) & 0xf0U) | ((pixel >> 4) & 0xfU)];
            if (x > 0 && pixel == (line[x - 1] & 0xffffffU)) {
                ++flat;
            }
            ++pixels;
        }
    }
    std::partial_sort(colours.begin(), colours.begin() + 8, colours.end(), std::greater<>());
    std::int64_t covered = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        covered += colours[i];
    }
    return covered >= pixels * 8 / 10 && flat >= pixels * 6 / 10;
}

} // namespace

std::optional<AestheticsResult> imageAesthetics(const QImage& image) {
    if (image.width() < 8 || image.height() < 8) {
        return std::nullopt;
    }
    const auto& planes = imageplanes::colourPlanes(image);
    auto tiles = tileEnergies(planes.luma);
    double slope = 0;
    for (const auto& tile : tiles) {
        slope += tile.slope;
    }
    const double steps = 2.0 * double(image.width()) * double(image.height());
    if (slope / steps < minimumDetail) {
        return std::nullopt;
    }
    std::sort(tiles.begin(), tiles.end(),
              [](const TileEnergy& a, const TileEnergy& b) { return a.slope > b.slope; });
    double judgedSlope = 0;
    double judgedCurvature = 0;
    for (int i = 0; i < judgedTiles; ++i) {
        judgedSlope += tiles[std::size_t(i)].slope;
        judgedCurvature += tiles[std::size_t(i)].curvature;
    }
    const double log2Ratio = std::log2(std::max(judgedCurvature, 1e-9) / judgedSlope);
    AestheticsResult result;
    result.overall =
        float(std::clamp((log2Ratio - neutralLog2Ratio) * scorePerDoubling, -1.0, 1.0));
    result.utility = looksLikeUtility(image);
    return result;
}

} // namespace ferrow
