#pragma once

#include "core/photos/FeaturePrint.h"

#include <QImage>

#include <optional>

namespace ferrow {

// The aesthetics of one image.
struct AestheticsResult {
    float overall = 0;    // -1 to 1, higher means a better-looking image
    bool utility = false; // a graphic or document rather than a photograph
};

// The image analysis the look-alike phase and the blur test rely on. Implementations may be
// called from any thread, one image at a time per call.
class ImageAnalyser {
public:
    virtual ~ImageAnalyser() = default;

    // The image's feature print (prints of one analyser lie within the unit ball, so their
    // distances lie from 0 to 2); nothing when the image cannot be analysed.
    virtual std::optional<FeaturePrint> featurePrint(const QImage& image) const = 0;
    // The image's aesthetics; nothing when the image cannot be analysed.
    virtual std::optional<AestheticsResult> aestheticsScore(const QImage& image) const = 0;
    // How far apart the overall scores of one picture may lie when taken from different files of
    // it (another pixel size, another compression): differences below this tell nothing.
    virtual float scoreNoise() const { return 0.0F; }
};

} // namespace ferrow
