/*
 * Implements the photo test doubles declared in FakePhotoServices.h. taggedImage writes a photo
 * identifier into an image's "id" text. FakePhotoLibrary answers thumbnail requests at once from
 * its tables and records every request under a mutex. FakeImageAnalyser reads the id back to look
 * up prints and scores, so a test can follow one photo by id from library through analysis.
 */
#include "FakePhotoServices.h"

#include <algorithm>

namespace ferrow::testsupport {
namespace {

// An image without "id" text yields an empty key, which matches only an entry a test keys that
// way.
std::string tagOf(const QImage& image) {
    return image.text("id").toStdString();
}

} // namespace

QImage taggedImage(const std::string& id) {
    // 8 by 8 is the smallest image that ImageAnalysisTests shows getting a feature print; a side
    // of 7 gives none.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setText("id", QString::fromStdString(id));
    return image;
}

void FakePhotoLibrary::requestThumbnail(const std::string& localIdentifier, int maxSide,
                                        ThumbnailReply reply) {
    // The lock guards the request logs against concurrent callers and stays held while the reply
    // is delivered.
    const std::lock_guard lock(mutex_);
    requests.push_back(localIdentifier);
    requestedSides.push_back(maxSide);
    if (std::find(missing.begin(), missing.end(), localIdentifier) != missing.end()) {
        // A missing id is still answered, with no image, so a caller waiting on the reply is not
        // left hanging.
        reply.deliver(std::nullopt, false);
        return;
    }
    const auto given = images.find(localIdentifier);
    // A given image takes precedence; otherwise a gray image tagged with the id is returned, so
    // each id still yields its own analyser key.
    reply.deliver(given != images.end() ? given->second : taggedImage(localIdentifier), false);
}

std::optional<FeaturePrint> FakeImageAnalyser::featurePrint(const QImage& image) const {
    const auto found = prints.find(tagOf(image));
    return found == prints.end() ? std::nullopt : std::optional(found->second);
}

std::optional<AestheticsResult> FakeImageAnalyser::aestheticsScore(const QImage& image) const {
    const auto found = aesthetics.find(tagOf(image));
    return found == aesthetics.end() ? std::nullopt : std::optional(found->second);
}

} // namespace ferrow::testsupport
