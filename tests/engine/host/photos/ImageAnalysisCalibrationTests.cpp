// Calibration of our own image analysis on generated scenes: the defaults of the scan (a print
// distance of 0.45 for look-alikes, an aesthetics score of -0.35 for blurry photos) must keep
// their meaning.
#include "FakePhotoServices.h"
#include "support/GeneratedImages.h"

#include "host/photos/ImageAnalysis.h"
#include "host/photos/PhotoLibrary.h"
#include "host/photos/PhotoLibraryScanner.h"
#include "host/photos/ThumbnailDecoder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace ferrow {
namespace {

using namespace testsupport;

// A 4:3 camera frame; fitted into the thumbnail square it becomes 360 by 270, as
// ThumbnailsFitTheSquare checks.
constexpr int photoWidth = 1600;
constexpr int photoHeight = 1200;
// The JPEG quality of the originals; variants drop to 60 or 40 to test heavier compression.
constexpr int cameraQuality = 90;
// Seeds 1 to 8 each generate a different scene.
constexpr std::uint32_t sceneCount = 8;

// QBuffer takes a non-const QByteArray pointer, so the bytes are copied first. A failed decode
// records a test failure and returns a null QImage.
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
    // Encoding and then decoding adds the JPEG loss and the down-scaling that a real photo file
    // would go through.
    return thumbnailOfJpeg(jpegBytes(frame, quality));
}

float distance(const QImage& a, const QImage& b) {
    const auto printA = imageFeaturePrint(a);
    const auto printB = imageFeaturePrint(b);
    EXPECT_TRUE(printA && printB);
    // 99 is returned when either print or the distance is missing; it lies far above every
    // threshold, so such a case also fails the distance checks.
    return printA && printB ? printA->distance(*printB).value_or(99.0F) : 99.0F;
}

float overall(const QImage& image) {
    const auto result = imageAesthetics(image);
    EXPECT_TRUE(result.has_value());
    return result ? result->overall : 99.0F;
}

class AnalysisCalibration : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the eight originals are generated and decoded a single
    // time and shared by every test.
    static void SetUpTestSuite() {
        for (std::uint32_t seed = 1; seed <= sceneCount; ++seed) {
            originals()[seed] = shot(seed);
        }
    }
    // The function-local static gives the suite one map that outlives each test; operator[] on an
    // absent seed would insert a null image.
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
            // Every variant must stay under the scan's look-alike distance.
            EXPECT_LT(d, 0.45F) << "scene " << seed << ", " << name;
            EXPECT_GE(d, 0.0F);
        }
    }
}

TEST_F(AnalysisCalibration, DifferentScenesLieWellAboveIt) {
    for (std::uint32_t a = 1; a <= sceneCount; ++a) {
        for (std::uint32_t b = a + 1; b <= sceneCount; ++b) {
            const float d = distance(originals()[a], originals()[b]);
            // 0.6 leaves a clear margin above 0.45, so two different scenes are never grouped
            // together.
            EXPECT_GT(d, 0.6F) << "scenes " << a << " and " << b;
            EXPECT_LE(d, 2.0F);
        }
    }
}

TEST_F(AnalysisCalibration, BlurredPhotoScoresBelowTheBlurryScore) {
    for (std::uint32_t seed = 1; seed <= sceneCount; ++seed) {
        const QImage& original = originals()[seed];
        // Lowered contrast alone must not make a sharp photo score as blurry.
        EXPECT_GT(overall(original), 0.0F) << "scene " << seed;
        EXPECT_GT(overall(withContrast(original, 0.25)), 0.0F) << "low contrast, scene " << seed;
        // A blur of 2.0 must push the score under -0.35, whether or not the contrast is also
        // lowered.
        EXPECT_LT(overall(gaussianBlurred(original, 2.0)), -0.35F) << "scene " << seed;
        EXPECT_LT(overall(withContrast(gaussianBlurred(original, 2.0), 0.25)), -0.35F)
            << "blurred low contrast, scene " << seed;
    }
}

// A smaller or harder-compressed file of the same scene must score within aestheticsNoise of the
// original, while even a blur of 1.0 must move the score by more than that, so the noise margin
// separates re-encodes from real blur.
TEST_F(AnalysisCalibration, SmallerAndHarderCompressedFilesOfAPhotoScoreWithinTheNoise) {
    for (std::uint32_t seed = 1; seed <= sceneCount; ++seed) {
        const float original = overall(originals()[seed]);
        // Generated directly at 800 by 600, as a smaller camera file would be, rather than scaled
        // down from the original.
        const QImage halfSize = generatedScene(seed, photoWidth / 2, photoHeight / 2);
        const std::map<std::string, QImage> copies{
            {"half size", thumbnailOfJpeg(jpegBytes(halfSize, cameraQuality))},
            {"half size, JPEG quality 60", thumbnailOfJpeg(jpegBytes(halfSize, 60))},
            {"JPEG quality 40", shot(seed, 0, 0, 40)},
        };
        for (const auto& [name, copy] : copies) {
            EXPECT_LT(std::abs(overall(copy) - original), aestheticsNoise)
                << "scene " << seed << ", " << name << ": " << overall(copy) << " against "
                << original;
        }
        // A blurred shot lies far outside the noise.
        EXPECT_GT(original - overall(gaussianBlurred(originals()[seed], 1.0)), aestheticsNoise)
            << "scene " << seed;
    }
}

// The utility flag must be set for a generated document and a generated chart, and cleared for
// every scene.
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

TEST_F(AnalysisCalibration, ScanPhasesGroupReshotScenesAndFindBlurredPhotos) {
    // A burst: scene 1, scene 1 re-framed and brightened, a blurred copy of scene 1 and scene 2;
    // then, alone, a blurred shot of scene 3 and a sharp one of scene 4.
    FakePhotoLibrary library;
    // s1-blurred is in the library but not in `taken`, so the first scan never sees it; it is used
    // only by the second burst below.
    library.images = {{"s1", originals()[1]},
                      {"s1-again", shot(1, 0.06, 0, cameraQuality, 1.2)},
                      {"s1-blurred", gaussianBlurred(originals()[1], 2.0)},
                      {"s2", originals()[2]},
                      {"s3-blurred", gaussianBlurred(originals()[3], 2.0)},
                      {"s4", originals()[4]}};
    PhotoScanState state;
    const auto at = [](int seconds) {
        return std::chrono::system_clock::from_time_t(1'700'000'000) +
               std::chrono::seconds(seconds);
    };
    // s1, s1-again and s2 fall within ten seconds of one another; s3-blurred and s4 are taken 1000
    // seconds apart from the rest.
    const std::vector<std::pair<std::string, int>> taken{
        {"s1", 0}, {"s1-again", 5}, {"s2", 10}, {"s3-blurred", 1000}, {"s4", 2000}};
    for (const auto& [id, seconds] : taken) {
        state.photos.push_back(PhotoItem{.id = id, .creationDate = at(seconds), .size = 3'000'000});
    }
    const LocalImageAnalyser analyser;

    // Both phases must report success; they fill state.result.groups and state.result.blurry.
    ASSERT_TRUE(PhotoLibraryScanner::findLookAlikes(state, library, analyser));
    ASSERT_TRUE(PhotoLibraryScanner::findBlurry(state, library, analyser));

    // Only s1 and s1-again form a group; s2 is a different scene inside the same burst.
    ASSERT_EQ(state.result.groups.size(), 1U);
    const PhotoGroup& group = state.result.groups[0];
    ASSERT_EQ(group.items.size(), 2U);
    EXPECT_EQ(group.items[0].id, "s1");
    EXPECT_EQ(group.items[1].id, "s1-again");
    // Only the blurred s3 is listed; the sharp s4 is not.
    ASSERT_EQ(state.result.blurry.size(), 1U);
    EXPECT_EQ(state.result.blurry[0].id, "s3-blurred");

    // In a burst of a sharp and a blurred shot, the sharp one is kept.
    PhotoScanState burst;
    // The blurred copy is taken first, so choosing s1 as best shows the pick follows sharpness
    // rather than time order.
    burst.photos = {PhotoItem{.id = "s1-blurred", .creationDate = at(0)},
                    PhotoItem{.id = "s1", .creationDate = at(2)}};
    ASSERT_TRUE(PhotoLibraryScanner::findLookAlikes(burst, library, analyser));
    ASSERT_EQ(burst.result.groups.size(), 1U);
    EXPECT_EQ(burst.result.groups[0].bestID, "s1");
}

} // namespace
} // namespace ferrow
