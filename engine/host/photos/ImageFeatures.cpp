#include "host/photos/ImageAnalysis.h"
#include "host/photos/ImagePlanes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace ferrow {
namespace {

using imageplanes::Plane;

// Side of the luma grid the cosine transform runs on, and the highest frequency sum kept.
constexpr int dctSide = 32;
constexpr int dctBand = 3;
// Side of the luma grid for gradients, its cells per side and orientation bins.
constexpr int gradientSide = 48;
constexpr int gradientCells = 4;
constexpr int orientationBins = 8;
// Chromaticity bins per axis.
constexpr int chromaBins = 8;
// The squares of the part weights add up to 1, so the whole print has unit length.
constexpr float dctWeight2 = 0.35F;
constexpr float gradientWeight2 = 0.3F;
constexpr float chromaWeight2 = 0.35F;

// Scales the values to unit length (leaves an all-zero part as it is) and then by `weight`.
void appendNormalised(std::vector<float>& print, const std::vector<float>& part, float weight) {
    double squares = 0;
    for (const float value : part) {
        squares += double(value) * value;
    }
    const double scale = squares > 0 ? weight / std::sqrt(squares) : 0.0;
    for (const float value : part) {
        print.push_back(float(value * scale));
    }
}

// The low-frequency coefficients u + v <= dctBand of the 2-D cosine transform, without the mean.
std::vector<float> lowFrequencies(const Plane& luma) {
    const Plane grid = imageplanes::resampled(luma, dctSide, dctSide);
    std::array<std::array<float, dctSide>, dctBand + 1> basis{};
    for (int k = 0; k <= dctBand; ++k) {
        for (int x = 0; x < dctSide; ++x) {
            basis[k][x] = float(std::cos(std::numbers::pi * (2 * x + 1) * k / (2.0 * dctSide)));
        }
    }
    // Rows first: along[y][u] = sum over x of grid[y][x] * basis[u][x].
    std::array<std::array<float, dctBand + 1>, dctSide> along{};
    for (int y = 0; y < dctSide; ++y) {
        for (int u = 0; u <= dctBand; ++u) {
            float total = 0;
            for (int x = 0; x < dctSide; ++x) {
                total += grid.at(x, y) * basis[u][x];
            }
            along[y][u] = total;
        }
    }
    std::vector<float> coefficients;
    for (int v = 0; v <= dctBand; ++v) {
        for (int u = 0; u + v <= dctBand; ++u) {
            if (u == 0 && v == 0) {
                continue;
            }
            float total = 0;
            for (int y = 0; y < dctSide; ++y) {
                total += along[y][u] * basis[v][y];
            }
            coefficients.push_back(total);
        }
    }
    return coefficients;
}

// Gradient orientations (0 to pi) in a grid of cells, each gradient shared between its two
// nearest bins and its nearest cells by distance; square roots damp the strongest edges.
std::vector<float> gradientGrid(const Plane& luma) {
    const Plane grid = imageplanes::resampled(luma, gradientSide, gradientSide);
    std::vector<float> histogram(
        static_cast<std::size_t>(gradientCells * gradientCells * orientationBins));
    const float cellSize = float(gradientSide) / gradientCells;
    for (int y = 1; y + 1 < gradientSide; ++y) {
        for (int x = 1; x + 1 < gradientSide; ++x) {
            const float gx = grid.at(x + 1, y) - grid.at(x - 1, y);
            const float gy = grid.at(x, y + 1) - grid.at(x, y - 1);
            const float magnitude = std::sqrt(gx * gx + gy * gy);
            if (magnitude <= 0) {
                continue;
            }
            float angle = std::atan2(gy, gx);
            if (angle < 0) {
                angle += std::numbers::pi_v<float>;
            }
            const float binPosition = angle / std::numbers::pi_v<float> * orientationBins - 0.5F;
            const int bin0 = int(std::floor(binPosition));
            const float binShare = binPosition - float(bin0);
            const float cx = (float(x) + 0.5F) / cellSize - 0.5F;
            const float cy = (float(y) + 0.5F) / cellSize - 0.5F;
            const int cellX0 = int(std::floor(cx));
            const int cellY0 = int(std::floor(cy));
            for (int dy = 0; dy <= 1; ++dy) {
                const int cellY = cellY0 + dy;
                if (cellY < 0 || cellY >= gradientCells) {
                    continue;
                }
                const float wy = dy == 0 ? 1.0F - (cy - float(cellY0)) : cy - float(cellY0);
                for (int dx = 0; dx <= 1; ++dx) {
                    const int cellX = cellX0 + dx;
                    if (cellX < 0 || cellX >= gradientCells) {
                        continue;
                    }
                    const float wx = dx == 0 ? 1.0F - (cx - float(cellX0)) : cx - float(cellX0);
                    const std::size_t cell =
                        std::size_t(cellY * gradientCells + cellX) * orientationBins;
                    const float share = magnitude * wx * wy;
                    histogram[cell + std::size_t((bin0 + orientationBins) % orientationBins)] +=
                        share * (1.0F - binShare);
                    histogram[cell + std::size_t((bin0 + 1) % orientationBins)] += share * binShare;
                }
            }
        }
    }
    for (float& value : histogram) {
        value = std::sqrt(value);
    }
    return histogram;
}

// A histogram of chromaticity (r and g shares of r + g + b), each sample shared between its
// nearest bins; dark samples, whose colour is unreliable, count less.
std::vector<float> chromaticity(const imageplanes::ColourPlanes& planes) {
    const Plane red = imageplanes::resampled(planes.red, dctSide, dctSide);
    const Plane green = imageplanes::resampled(planes.green, dctSide, dctSide);
    const Plane blue = imageplanes::resampled(planes.blue, dctSide, dctSide);
    std::vector<float> histogram(static_cast<std::size_t>(chromaBins * chromaBins));
    for (std::size_t i = 0; i < red.values.size(); ++i) {
        const float total = red.values[i] + green.values[i] + blue.values[i];
        if (total <= 0) {
            continue;
        }
        const float weight = std::min(1.0F, total / 90.0F);
        const float pr = red.values[i] / total * chromaBins - 0.5F;
        const float pg = green.values[i] / total * chromaBins - 0.5F;
        const int r0 = int(std::floor(pr));
        const int g0 = int(std::floor(pg));
        for (int dr = 0; dr <= 1; ++dr) {
            const int r = std::clamp(r0 + dr, 0, chromaBins - 1);
            const float wr = dr == 0 ? 1.0F - (pr - float(r0)) : pr - float(r0);
            for (int dg = 0; dg <= 1; ++dg) {
                const int g = std::clamp(g0 + dg, 0, chromaBins - 1);
                const float wg = dg == 0 ? 1.0F - (pg - float(g0)) : pg - float(g0);
                histogram[std::size_t(r) * chromaBins + std::size_t(g)] += weight * wr * wg;
            }
        }
    }
    for (float& value : histogram) {
        value = std::sqrt(value);
    }
    return histogram;
}

} // namespace

std::optional<FeaturePrint> imageFeaturePrint(const QImage& image) {
    if (image.width() < 8 || image.height() < 8) {
        return std::nullopt;
    }
    const auto& planes = imageplanes::colourPlanes(image);
    FeaturePrint print;
    appendNormalised(print.values, lowFrequencies(planes.luma), std::sqrt(dctWeight2));
    appendNormalised(print.values, gradientGrid(planes.luma), std::sqrt(gradientWeight2));
    appendNormalised(print.values, chromaticity(planes), std::sqrt(chromaWeight2));
    return print;
}

} // namespace ferrow
