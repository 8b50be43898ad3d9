#pragma once

#include "host/photos/ImageAnalyser.h"
#include "host/photos/PhotoLibrary.h"

#include <QImage>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace ferrow::testsupport {

// A tiny image that carries the identifier of the photo it stands for.
QImage taggedImage(const std::string& id);

// A library that answers at once: with the image given in `images`, else with a tagged image;
// identifiers listed in `missing` have no local thumbnail. Records every request; may be asked
// from several threads at once.
class FakePhotoLibrary : public PhotoLibrary {
public:
    std::map<std::string, QImage> images;
    std::vector<std::string> missing;
    std::vector<std::string> requests;
    std::vector<int> requestedSides;

    void requestThumbnail(const std::string& localIdentifier, int maxSide,
                          ThumbnailReply reply) override;

private:
    std::mutex mutex_;
};

// An analyser that answers from tables keyed by the identifier a tagged image carries; an image
// without an entry gives nothing.
class FakeImageAnalyser : public ImageAnalyser {
public:
    std::map<std::string, FeaturePrint> prints;
    std::map<std::string, AestheticsResult> aesthetics;
    float noise = 0.0F;

    std::optional<FeaturePrint> featurePrint(const QImage& image) const override;
    std::optional<AestheticsResult> aestheticsScore(const QImage& image) const override;
    float scoreNoise() const override { return noise; }
};

} // namespace ferrow::testsupport
