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

// The planes of `image` in this thread's workspace, valid until the next call on this thread.
// The workspace keeps its storage from one image to the next: a thumbnail's planes weigh more than
// a megabyte, and fresh memory of that size for every image (zeroed, faulted in, handed back to
// the system) costs more than the analysis and stalls the other threads of the process.
const ColourPlanes& colourPlanes(const QImage& image);

// The plane resampled to `width` x `height` by area averaging (each output sample is the mean of
// the input area it covers, fractional edges weighted).
Plane resampled(const Plane& plane, int width, int height);

} // namespace ferrow::imageplanes
