/*
 * Checks the edge cases of imageFeaturePrint and imageAesthetics directly. Images under 8 pixels
 * on a side give neither. A flat image gets a print but no score. Prints have unit length in every
 * pixel format tried. LocalImageAnalyser returns the same answers as the free functions.
 */
#include "support/GeneratedImages.h"

#include "host/photos/ImageAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ferrow {
namespace {

using namespace testsupport;

double length(const FeaturePrint& print) {
    double squares = 0;
    for (const float value : print.values) {
        // Summed in double so that rounding across many float values cannot disturb the 1e-4 check
        // on length.
        squares += double(value) * value;
    }
    return std::sqrt(squares);
}

TEST(ImageAnalysis, TooSmallImagesGiveNothing) {
    for (const QSize size : {QSize(0, 0), QSize(7, 100), QSize(100, 7)}) {
        // QSize(0, 0) is empty, so that case tests a null QImage rather than a generated scene.
        const QImage image =
            size.isEmpty() ? QImage() : generatedScene(1, size.width(), size.height());
        EXPECT_EQ(imageFeaturePrint(image), std::nullopt) << size.width() << "x" << size.height();
        EXPECT_EQ(imageAesthetics(image), std::nullopt) << size.width() << "x" << size.height();
    }
    EXPECT_TRUE(imageFeaturePrint(generatedScene(1, 8, 8)).has_value());
}

TEST(ImageAnalysis, FlatImageHasAPrintButNoScore) {
    QImage flat(200, 150, QImage::Format_RGB32);
    flat.fill(QColor(90, 120, 200));
    const auto print = imageFeaturePrint(flat);
    ASSERT_TRUE(print.has_value());
    // Only an upper bound of 1, plus float rounding, is checked for a flat image's print.
    EXPECT_LE(length(*print), 1.0 + 1e-5);
    EXPECT_EQ(imageAesthetics(flat), std::nullopt);
}

TEST(ImageAnalysis, PrintsHaveUnitLengthWhateverTheFormat) {
    const QImage scene = generatedScene(2, 360, 240);
    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_RGB888,
                              QImage::Format_Grayscale8, QImage::Format_Indexed8}) {
        const QImage converted = scene.convertToFormat(format);
        const auto print = imageFeaturePrint(converted);
        ASSERT_TRUE(print.has_value()) << format;
        EXPECT_NEAR(length(*print), 1.0, 1e-4) << format;
        EXPECT_TRUE(imageAesthetics(converted).has_value()) << format;
    }
    // The same picture in another pixel format is the same picture.
    const auto rgb = imageFeaturePrint(scene);
    const auto packed = imageFeaturePrint(scene.convertToFormat(QImage::Format_RGB888));
    // RGB32 and RGB888 hold the same colors, so their prints must lie almost on top of each other.
    EXPECT_LT(*rgb->distance(*packed), 1e-4F);
}

TEST(ImageAnalysis, LocalAnalyserAnswersWithTheSameFunctions) {
    const QImage scene = generatedScene(3, 360, 270);
    const LocalImageAnalyser analyser;
    EXPECT_EQ(analyser.featurePrint(scene), imageFeaturePrint(scene));
    const auto score = analyser.aestheticsScore(scene);
    ASSERT_TRUE(score.has_value());
    EXPECT_EQ(score->overall, imageAesthetics(scene)->overall);
    // The overall score must fall within -1 to 1.
    EXPECT_GE(score->overall, -1.0F);
    EXPECT_LE(score->overall, 1.0F);
}

} // namespace
} // namespace ferrow
