/*
 * Forwards each call of the analyser to the matching free function of the local image analysis.
 */
#include "host/photos/ImageAnalysis.h"

namespace ferrow {

std::optional<FeaturePrint> LocalImageAnalyser::featurePrint(const QImage& image) const {
    return imageFeaturePrint(image);
}

std::optional<AestheticsResult> LocalImageAnalyser::aestheticsScore(const QImage& image) const {
    return imageAesthetics(image);
}

} // namespace ferrow
