/*
 * Splits a decoded image into float planes of red, green, blue and luma, and shrinks or stretches
 * a plane by area averaging. `colourPlanes` fills a thread-local workspace, so the reference it
 * returns is overwritten by the next call on the same thread. `resampled` works in two separable
 * passes (first along each row with column taps, then down the columns with row taps), both built
 * by `areaTaps`.
 */
#include "host/photos/ImagePlanes.h"

#include <algorithm>
#include <cmath>

namespace ferrow::imageplanes {
namespace {

// A zero-filled plane; `resampled` relies on the zeros, since its second pass adds into the result
// with `+=`.
Plane blank(int width, int height) {
    return Plane{width, height, std::vector<float>(std::size_t(width) * std::size_t(height))};
}

// Weights of the input samples covering each of `outCount` equal parts of `inCount` samples.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

// Example: 5 inputs to 2 outputs gives a scale of 2.5. Output 0 covers 0 to 2.5, with weights 0.4,
// 0.4, 0.2 on inputs 0 to 2. Output 1 covers 2.5 to 5, with weights 0.2, 0.4, 0.4 on inputs 2 to
// 4. Each set sums to 1, so means keep their level.
std::vector<Tap> areaTaps(int inCount, int outCount) {
    std::vector<Tap> taps(static_cast<std::size_t>(outCount));
    const double scale = double(inCount) / double(outCount);
    for (int o = 0; o < outCount; ++o) {
        const double start = o * scale;
        const double end = start + scale;
        Tap& tap = taps[std::size_t(o)];
        tap.first = int(std::floor(start));
        // The clamp keeps a tap inside the input when floating rounding pushes `ceil(end)` past
        // `inCount`.
        const int last = std::min(inCount - 1, int(std::ceil(end)) - 1);
        for (int i = tap.first; i <= last; ++i) {
            const double covered = std::min(end, double(i + 1)) - std::max(start, double(i));
            // A covered length is divided by the scale, turning the sum over the span into a mean.
            tap.weights.push_back(float(std::max(0.0, covered) / scale));
        }
    }
    return taps;
}

} // namespace

const ColourPlanes& colourPlanes(const QImage& image) {
    // Reused per thread, so concurrent callers never share planes and sizes keep their storage.
    thread_local ColourPlanes planes;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    const std::size_t count = std::size_t(width) * std::size_t(height);
    for (Plane* plane : {&planes.red, &planes.green, &planes.blue, &planes.luma}) {
        plane->width = width;
        plane->height = height;
        plane->values.resize(count); // every value is written below
    }
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            const float r = float(qRed(line[x]));
            const float g = float(qGreen(line[x]));
            const float b = float(qBlue(line[x]));
            planes.red.values[i] = r;
            planes.green.values[i] = g;
            planes.blue.values[i] = b;
            planes.luma.values[i] = 0.299F * r + 0.587F * g + 0.114F * b;
        }
    }
    return planes;
}

Plane resampled(const Plane& plane, int width, int height) {
    const auto columns = areaTaps(plane.width, width);
    const auto rows = areaTaps(plane.height, height);
    // The intermediate plane has the new width but the old height.
    Plane across = blank(width, plane.height);
    for (int y = 0; y < plane.height; ++y) {
        const float* in = &plane.values[std::size_t(y) * std::size_t(plane.width)];
        float* out = &across.values[std::size_t(y) * std::size_t(width)];
        for (int x = 0; x < width; ++x) {
            const Tap& tap = columns[std::size_t(x)];
            float total = 0;
            for (std::size_t k = 0; k < tap.weights.size(); ++k) {
                total += tap.weights[k] * in[tap.first + int(k)];
            }
            out[x] = total;
        }
    }
    Plane result = blank(width, height);
    for (int y = 0; y < height; ++y) {
        const Tap& tap = rows[std::size_t(y)];
        float* out = &result.values[std::size_t(y) * std::size_t(width)];
        // Each row tap adds a whole input row, so memory is read row after row.
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const float* in = &across.values[std::size_t(tap.first + int(k)) * std::size_t(width)];
            for (int x = 0; x < width; ++x) {
                out[x] += tap.weights[k] * in[x];
            }
        }
    }
    return result;
}

} // namespace ferrow::imageplanes
