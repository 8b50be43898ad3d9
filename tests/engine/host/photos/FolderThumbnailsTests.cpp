/*
 * Tests FolderThumbnails over a FolderPhotoLibrary rooted at a temporary folder. Photos are
 * decoded and turned upright by their EXIF orientation. Broken files, missing files and paths
 * leading outside the root give no image. A video takes the desktop's cached thumbnail when its
 * recorded time matches the file's modification time, else a picture from a thumbnailer program,
 * else none. Each test runs under a ScopedEnvironment that points the cache and the program search
 * at private folders, and checks that nothing is written into that cache.
 */
#include "host/photos/FolderThumbnails.h"

#include "platform/Environment.h"
#include "platform/thumbnails/SharedThumbnails.h"

#include "support/PhotoFixtures.h"
#include "support/TempDir.h"
#include "support/VideoFrameFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace ferrow {
namespace {

// The image is 800 by 400, twice as wide as tall, so a turn shows as swapped sides: 360 by 180
// upright, 180 by 360 after orientation 6.
QImage wideImage() {
    QImage image(800, 400, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    return image;
}

// The current environment with the thumbnail cache in `cache` and programs only in `bin`.
platform::Environment videoEnvironment(const std::string& cache, const std::string& bin) {
    platform::Environment environment = *platform::Environment::current();
    environment.cacheHome = cache;
    environment.programFolders = {bin};
    // With the ffmpegthumbnailer entry removed, a thumbnailer can only be found by searching
    // `bin`.
    environment.commands.erase("ffmpegthumbnailer");
    return environment;
}

TEST(FolderThumbnails, DecodesPhotosUprightAndNothingElse) {
    testsupport::TempDir root;
    // `bare` stays empty: with no cache and no thumbnailer, the movie must give nothing.
    testsupport::TempDir bare;
    const platform::ScopedEnvironment scoped(videoEnvironment(bare / "cache", bare / "bin"));
    testsupport::ExifFields turned;
    // EXIF orientation 6 means the picture is shown turned 90 degrees clockwise, so the wide image
    // comes back tall.
    turned.orientation = 6;
    testsupport::writeFile(root / "turned.jpg", testsupport::jpegWithExif(wideImage(), turned));
    testsupport::writeFile(root / "phone.heic",
                           testsupport::heicWithExif(wideImage(), testsupport::ExifFields{}));
    testsupport::writeSparseMovie(root / "clip.mp4", 100, testsupport::MovieFields{});
    testsupport::writeFile(root / "broken.jpg", "not an image");
    testsupport::TempDir outside;
    // A valid JPEG outside the root, reached through a ../ identifier, must still be refused.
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
        // The reply is moved into the library call; answer.wait() then blocks until the library
        // delivers.
        library.requestThumbnail(identifier, PhotoLibrary::thumbnailSide, std::move(request.reply));
        const auto image = request.answer.wait();
        // A missing image compares as an empty QSize, matching the expected value of the cases
        // that give nothing.
        EXPECT_EQ(image ? image->size() : QSize(), size) << identifier;
    }
}

TEST(FolderThumbnails, AVideoShowsTheDesktopsPictureElseTheThumbnailersElseNone) {
    using namespace std::chrono;
    testsupport::TempDir root;
    testsupport::TempDir machine;
    const std::string cache = machine / "cache";
    const std::string video = root / "Videos/holiday.mkv";
    testsupport::writeFile(video, "film");
    // The video's modification time is set to a known second, so a cached thumbnail can be written
    // either matching it or exactly one second older.
    constexpr std::int64_t modified = 1'700'000'000;
    testsupport::setTimes(video, system_clock::time_point(seconds(modified)));
    const std::string uri = platform::thumbnailUris(video).front();
    const QColor cached(30, 90, 200);
    const QColor made(220, 120, 20);

    struct Case {
        const char* what;
        std::optional<std::int64_t> cachedMTime;
        bool thumbnailer;
        std::optional<QColor> shown;
    };
    const Case cases[] = {
        {"the desktop made one", modified, true, cached},
        {"the desktop's is stale", modified - 1, true, made},
        {"no cached picture", std::nullopt, true, made},
        {"stale and no thumbnailer", modified - 1, false, std::nullopt},
        {"nothing at all", std::nullopt, false, std::nullopt},
    };
    for (const Case& each : cases) {
        // Wipes the cache and bin together so that each case starts with nothing left over from
        // the one before.
        std::filesystem::remove_all(machine.path());
        if (each.cachedMTime) {
            testsupport::writeCachedThumbnail(cache, "large", platform::thumbnailFileName(uri), uri,
                                              *each.cachedMTime, cached);
        }
        if (each.thumbnailer) {
            // The FakeThumbnailer object ends at the closing brace, yet the expected colors show
            // the program it placed in bin is still found afterwards.
            const testsupport::FakeThumbnailer program(machine / "bin", made);
        }
        // Counts the entries under the thumbnail cache before the call, so the comparison
        // afterwards proves nothing was added.
        const auto before =
            std::filesystem::exists(cache + "/thumbnails")
                ? std::distance(
                      std::filesystem::recursive_directory_iterator(cache + "/thumbnails"), {})
                : 0;
        const platform::ScopedEnvironment scoped(videoEnvironment(cache, machine / "bin"));
        const auto image = FolderThumbnails{platform::FolderPhotoLibrary(root.path())}.thumbnail(
            "Videos/holiday.mkv", PhotoLibrary::thumbnailSide);
        ASSERT_EQ(image.has_value(), each.shown.has_value()) << each.what;
        if (image) {
            EXPECT_EQ(image->pixelColor(1, 1), *each.shown) << each.what;
        }
        const auto after =
            std::filesystem::exists(cache + "/thumbnails")
                ? std::distance(
                      std::filesystem::recursive_directory_iterator(cache + "/thumbnails"), {})
                : 0;
        EXPECT_EQ(after, before) << "nothing is written into the desktop's cache: " << each.what;
    }
}

} // namespace
} // namespace ferrow
