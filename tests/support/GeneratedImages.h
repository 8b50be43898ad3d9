#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace ferrow::testsupport {

// Deterministic photo-like scenes and the changes a camera or an editor makes to them; shared by
// the tests and the photo-analysis benchmark.

// A scene drawn from `seed`: a sky-to-ground gradient, shapes of solid and graded colour, fine
// strokes and sensor-like noise. The frame shows the part of the scene that starts at `shiftX`
// and `shiftY` (shares of the frame's width and height), so shifted frames are re-framed shots.
QImage generatedScene(std::uint32_t seed, int width, int height, double shiftX = 0,
                      double shiftY = 0);

// A smooth outdoor scene drawn from `seed`: a wide sky gradient with soft clouds and a sun's glow
// over gently graded hills, with faint noise; the kind of picture hard JPEG compression breaks
// into visible blocks.
QImage generatedSmoothScene(std::uint32_t seed, int width, int height);

// A white page with lines of dark text-like marks, and a chart of flat coloured bars.
QImage generatedDocument(int width, int height);
QImage generatedChart(int width, int height);

// Every channel multiplied by `factor` (clipped at 255).
QImage brightened(const QImage& image, double factor);
// Every channel pulled towards mid-grey, keeping `factor` of its distance from it.
QImage withContrast(const QImage& image, double factor);
// A Gaussian blur of standard deviation `sigma` pixels.
QImage gaussianBlurred(const QImage& image, double sigma);
// The image as a JPEG file of the given quality.
QByteArray jpegBytes(const QImage& image, int quality);

} // namespace ferrow::testsupport
