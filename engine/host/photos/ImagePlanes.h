#pragma once

#include <QImage>

#include <vector>

namespace ferrow::imageplanes {

// One channel of an image as floats (0 to 255), row by row.
struct Plane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    float at(int x, int y) const { return values[std::size_t(y) * std::size_t(width) + x]; }
};

// The red, green and blue channels and the luma (Rec. 601 weights) of an image.
struct ColourPlanes {
    Plane red;
    Plane green;
    Plane blue;
    Plane luma;
};

ColourPlanes colourPlanes(const QImage& image);

// The plane resampled to `width` x `height` by area averaging (each output sample is the mean of
// the input area it covers, fractional edges weighted).
Plane resampled(const Plane& plane, int width, int height);

} // namespace ferrow::imageplanes
