// Calibration of our own image analysis on generated scenes: the defaults of the scan (a print
// distance of 0.45 for look-alikes, an aesthetics score of -0.35 for blurry photos) must keep
// their meaning.
#include "GeneratedImages.h"

#include "host/photos/ImageAnalysis.h"
#include "host/photos/PhotoLibrary.h"
#include "host/photos/ThumbnailDecoder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <map>

namespace ferrow {
namespace {

using namespace testsupport;

constexpr int photoWidth = 1600;
constexpr int photoHeight = 1200;
constexpr int cameraQuality = 90;
constexpr std::uint32_t sceneCount = 8;

QImage thumbnailOfJpeg(const QByteArray& jpeg) {
    QByteArray copy = jpeg;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const auto image = decodeThumbnail(buffer, PhotoLibrary::thumbnailSide);
    EXPECT_TRUE(image.has_value());
    return image.value_or(QImage());
}

// A camera's file of the scene, as a thumbnail.
QImage shot(std::uint32_t seed, double shiftX = 0, double shiftY = 0, int quality = cameraQuality,
            double brightness = 1.0) {
    QImage frame = generatedScene(seed, photoWidth, photoHeight, shiftX, shiftY);
    if (brightness != 1.0) {
        frame = brightened(frame, brightness);
    }
    return thumbnailOfJpeg(jpegBytes(frame, quality));
}

float distance(const QImage& a, const QImage& b) {
    const auto printA = imageFeaturePrint(a);
    const auto printB = imageFeaturePrint(b);
    EXPECT_TRUE(printA && printB);
    return printA && printB ? printA->distance(*printB).value_or(99.0F) : 99.0F;
}

float overall(const QImage& image) {
    const auto result = imageAesthetics(image);
    EXPECT_TRUE(result.has_value());
    return result ? result->overall : 99.0F;
}

class AnalysisCalibration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (std::uint32_t seed = 1; seed <= sceneCount; ++seed) {
            originals()[seed] = shot(seed);
        }
    }
    static std::map<std::uint32_t, QImage>& originals() {
        static std::map<std::uint32_t, QImage> images;
        return images;
    }
};

TEST_F(AnalysisCalibration, ThumbnailsFitTheSquare) {
    const QImage& image = originals()[1];
    EXPECT_EQ(image.width(), 360);
    EXPECT_EQ(image.height(), 270);
}

TEST_F(AnalysisCalibration, ReshotSceneStaysUnderTheLookAlikeDistance) {
    for (std::uint32_t seed = 1; seed <= sceneCount; ++seed) {
        // 5 to 8 % across, and a little down.
        const double shift = 0.05 + 0.03 * double(seed - 1) / double(sceneCount - 1);
        const QImage& original = originals()[seed];
        const std::map<std::string, QImage> variants{
            {"shifted", shot(seed, shift, shift / 2)},
            {"shifted back", shot(seed, -shift, 0)},
            {"brightened 20%", shot(seed, 0, 0, cameraQuality, 1.2)},
            {"JPEG quality 40", shot(seed, 0, 0, 40)},
        };
        for (const auto& [name, variant] : variants) {
            const float d = distance(original, variant);
            EXPECT_LT(d, 0.45F) << "scene " << seed << ", " << name;
            EXPECT_GE(d, 0.0F);
        }
    }
}

TEST_F(AnalysisCalibration, DifferentScenesLieWellAboveIt) {
    for (std::uint32_t a = 1; a <= sceneCount; ++a) {
        for (std::uint32_t b = a + 1; b <= sceneCount; ++b) {
            const float d = distance(originals()[a], originals()[b]);
            EXPECT_GT(d, 0.6F) << "scenes " << a << " and " << b;
            EXPECT_LE(d, 2.0F);
        }
    }
}

TEST_F(AnalysisCalibration, BlurredPhotoScoresBelowTheBlurryScore) {
    for (std::uint32_t seed = 1; seed <= sceneCount; ++seed) {
        const QImage& original = originals()[seed];
        EXPECT_GT(overall(original), 0.0F) << "scene " << seed;
        EXPECT_GT(overall(withContrast(original, 0.25)), 0.0F) << "low contrast, scene " << seed;
        EXPECT_LT(overall(gaussianBlurred(original, 2.0)), -0.35F) << "scene " << seed;
        EXPECT_LT(overall(withContrast(gaussianBlurred(original, 2.0), 0.25)), -0.35F)
            << "blurred low contrast, scene " << seed;
    }
}

TEST_F(AnalysisCalibration, GraphicsAndDocumentsAreUtilityImages) {
    const auto document =
        imageAesthetics(thumbnailOfJpeg(jpegBytes(generatedDocument(1200, 1600), 90)));
    const auto chart = imageAesthetics(thumbnailOfJpeg(jpegBytes(generatedChart(1600, 1000), 90)));
    ASSERT_TRUE(document && chart);
    EXPECT_TRUE(document->utility);
    EXPECT_TRUE(chart->utility);
    for (std::uint32_t seed = 1; seed <= sceneCount; ++seed) {
        const auto photo = imageAesthetics(originals()[seed]);
        ASSERT_TRUE(photo);
        EXPECT_FALSE(photo->utility) << "scene " << seed;
    }
}

} // namespace
} // namespace ferrow
