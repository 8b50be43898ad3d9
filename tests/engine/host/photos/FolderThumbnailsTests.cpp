#include "host/photos/FolderThumbnails.h"

#include "support/PhotoFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ferrow {
namespace {

QImage wideImage() {
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    return image;
}

TEST(FolderThumbnails, DecodesPhotosUprightAndNothingElse) {
    testsupport::TempDir root;
    testsupport::ExifFields turned;
    turned.orientation = 6;
    testsupport::writeFile(root / "turned.jpg", testsupport::jpegWithExif(wideImage(), turned));
    testsupport::writeFile(root / "phone.heic",
                           testsupport::heicWithExif(wideImage(), testsupport::ExifFields{}));
    testsupport::writeSparseMovie(root / "clip.mp4", 100, testsupport::MovieFields{});
    testsupport::writeFile(root / "broken.jpg", "not an image");
    testsupport::TempDir outside;
    wideImage().save(QString::fromStdString(outside / "x.jpg"), "JPEG");

    FolderThumbnails library{platform::FolderPhotoLibrary(root.path())};
    const std::pair<std::string, QSize> cases[] = {
        {"turned.jpg", QSize(180, 360)},
        {"phone.heic", QSize(360, 180)},
        {"clip.mp4", QSize()},
        {"broken.jpg", QSize()},
        {"missing.jpg", QSize()},
        {"../" + std::filesystem::path(outside.path()).filename().string() + "/x.jpg", QSize()},
    };
    for (const auto& [identifier, size] : cases) {
        ThumbnailRequest request;
        library.requestThumbnail(identifier, PhotoLibrary::thumbnailSide, std::move(request.reply));
        const auto image = request.answer.wait();
        EXPECT_EQ(image ? image->size() : QSize(), size) << identifier;
    }
}

} // namespace
} // namespace ferrow
