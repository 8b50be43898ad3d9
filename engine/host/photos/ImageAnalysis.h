#pragma once

#include "core/photos/FeaturePrint.h"
#include "host/photos/ImageAnalyser.h"

#include <QImage>

#include <optional>

namespace ferrow {

// Our own image analysis on a decoded thumbnail.

// A feature print of at most unit length, made of three parts that are each normalised and
// weighted: the low-frequency cosine transform of the luma (its layout, independent of brightness
// and contrast), a grid of gradient-orientation histograms (its edges) and a chromaticity histogram
// (its colours, independent of brightness). Re-exposed, recompressed or slightly re-framed shots
// of one scene lie below a distance of 0.45, different scenes well above it. Nothing for an
// image smaller than 8 pixels on a side.
std::optional<FeaturePrint> imageFeaturePrint(const QImage& image);

// The aesthetics of a thumbnail: `overall` is a contrast-normalised sharpness on -1 to 1, taken
// where the image has the most detail (a sharp photo, even of low contrast, scores above 0; one
// blurred by 2 pixels at thumbnail size scores below -0.35); `utility` marks graphics and
// documents (few flat colours). Nothing for an image smaller than 8 pixels on a side or without
// any detail to judge.
std::optional<AestheticsResult> imageAesthetics(const QImage& image);

// How far apart `imageAesthetics` may score thumbnails of one picture taken from different files
// of it: the original, a copy of half its size, a copy compressed much harder.
inline constexpr float aestheticsNoise = 0.1F;

// The analyser built on the two functions above.
class LocalImageAnalyser : public ImageAnalyser {
public:
    std::optional<FeaturePrint> featurePrint(const QImage& image) const override;
    std::optional<AestheticsResult> aestheticsScore(const QImage& image) const override;
    float scoreNoise() const override { return aestheticsNoise; }
};

} // namespace ferrow
