/*
 * Exercises a photo library backed by a plain folder: a recursive scan that turns media files into
 * assets with dates, sizes, media type and screenshot flags, an index file that marks favourites
 * and hidden items, and the mapping of identifiers back to paths under the root. Each fixture test
 * gets a fresh temporary root with a library bound to it, writes files, then calls fetchAssets,
 * asset or path. Further tests cover JPEG quality estimation, stopping a scan, running short of
 * file descriptors, and HEIF thumbnail decoding.
 */
#include "platform/photolib/FolderPhotoLibrary.h"

#include "platform/photolib/AssetReader.h"
#include "platform/photolib/HeifImage.h"
#include "platform/photolib/LibraryIndex.h"

#include "support/GeneratedImages.h"
#include "support/PhotoFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

using namespace std::chrono;
using testsupport::ExifFields;
using testsupport::writeFile;

// A solid-colour image of the given size; only its dimensions matter to the tests that use it.
QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

// Whole seconds since 1970 plus milliseconds, cast to the clock's own duration so comparisons with
// asset dates are exact; at(1'700'000'000, 500) is 2023-11-14 22:13:20.5 UTC.
system_clock::time_point at(std::int64_t seconds, std::int64_t milliseconds = 0) {
    return system_clock::time_point(duration_cast<system_clock::duration>(
        std::chrono::seconds(seconds) + std::chrono::milliseconds(milliseconds)));
}

// Keys are identifiers, the paths relative to the root; a duplicate identifier would keep only the
// last asset.
std::map<std::string, PhotoAsset> byIdentifier(const std::vector<PhotoAsset>& assets) {
    std::map<std::string, PhotoAsset> result;
    for (const auto& asset : assets) {
        result[asset.localIdentifier] = asset;
    }
    return result;
}

// Declaration order matters: root is built before library, whose initializer takes root's path.
class FolderPhotoLibraryTest : public testing::Test {
protected:
    testsupport::TempDir root;
    FolderPhotoLibrary library{root.path()};
};

TEST_F(FolderPhotoLibraryTest, DescribesEveryPhotoAndVideoBelowTheRoot) {
    // 2023-11-14 22:13:20 UTC is 1,700,000,000.
    writeFile(
        root / "Trips/beach.jpg",
        testsupport::jpegWithExif(picture(64, 32), {"2023:11:15 00:13:20", "5", "+02:00", 6}));
    writeFile(root / "plain.png", "");
    picture(30, 20).save(QString::fromStdString(root / "plain.png"), "PNG");
    writeFile(
        root / "phone.heic",
        testsupport::heicWithExif(picture(64, 48), testsupport::takenAt("2023:11:14 22:13:19")));
    // 1000 bytes written sparsely; time scale 600 with 9000 units is 15 s, and the set rotation
    // flag turns 1280x720 into 720x1280.
    testsupport::writeSparseMovie(
        root / "Videos/clip.mp4", 1000,
        {testsupport::movieEpochOffset + 1'600'000'000, 600, 9000, 1280, 720, true});
    writeFile(root / "Videos/old.mkv", std::string(100, 'm'));
    // Files without a capture date are dated by their modification time, not by when they
    // landed on this disk.
    testsupport::setTimes(root / "plain.png", at(1'650'000'000));
    testsupport::setTimes(root / "Videos/old.mkv", at(1'660'000'000));
    writeFile(root / "Screenshot from 2024-01-01 10-00-00.png", "");
    picture(8, 8).save(QString::fromStdString(root / "Screenshot from 2024-01-01 10-00-00.png"),
                       "PNG");
    // Text under a Screenshots folder is still listed as a .png asset, flagged as a screenshot by
    // its folder, with width 0 because it does not decode.
    writeFile(root / "Desk/Screenshots/capture.png", "not really an image");
    writeFile(root / "notes.txt", "not media");
    // Hidden folders at any depth are skipped, and so are the folder link and the file link that
    // point outside the root.
    writeFile(root / ".thumbnails/cached.jpg", "skipped");
    writeFile(root / "Trips/.edits/beach.jpg", "skipped");
    testsupport::TempDir outside;
    writeFile(outside / "elsewhere.jpg", "outside");
    std::filesystem::create_directory_symlink(outside.path(), root / "linked");
    std::filesystem::create_symlink(outside / "elsewhere.jpg", root / "link.jpg");

    const auto assets = library.fetchAssets();
    auto found = byIdentifier(assets);
    // Seven assets: beach, plain, phone, clip, old and the two screenshots; notes.txt, hidden
    // folders and both links are left out.
    ASSERT_EQ(found.size(), 7U);

    const PhotoAsset& beach = found["Trips/beach.jpg"];
    EXPECT_EQ(beach.mediaType, PhotoMediaType::image);
    // 00:13:20 at +02:00 is 22:13:20 UTC, and sub-seconds "5" add half a second.
    EXPECT_EQ(beach.creationDate, at(1'700'000'000, 500));
    EXPECT_EQ(beach.pixelWidth, 32); // orientation 6: a quarter turn
    EXPECT_EQ(beach.pixelHeight, 64);
    EXPECT_EQ(beach.resourceSizes, std::vector<std::int64_t>{std::int64_t(
                                       std::filesystem::file_size(root / "Trips/beach.jpg"))});
    EXPECT_EQ(beach.mediaSubtypes, 0U);

    const PhotoAsset& phone = found["phone.heic"];
    EXPECT_EQ(phone.creationDate, at(1'699'999'999));
    EXPECT_EQ(phone.pixelWidth, 64);
    EXPECT_EQ(phone.pixelHeight, 48);

    const PhotoAsset& plain = found["plain.png"];
    EXPECT_EQ(plain.creationDate, at(1'650'000'000));
    EXPECT_EQ(plain.pixelWidth, 30);
    EXPECT_EQ(plain.pixelHeight, 20);

    const PhotoAsset& clip = found["Videos/clip.mp4"];
    EXPECT_EQ(clip.mediaType, PhotoMediaType::video);
    EXPECT_DOUBLE_EQ(clip.duration, 15.0);
    EXPECT_EQ(clip.pixelWidth, 720);
    EXPECT_EQ(clip.pixelHeight, 1280);
    EXPECT_EQ(clip.creationDate, at(1'600'000'000));

    const PhotoAsset& old = found["Videos/old.mkv"];
    EXPECT_EQ(old.mediaType, PhotoMediaType::video);
    // A 100-byte mkv with no readable header still counts as a video, with zero duration and size,
    // dated by its modification time.
    EXPECT_EQ(old.duration, 0);
    EXPECT_EQ(old.pixelWidth, 0);
    EXPECT_EQ(old.resourceSizes, std::vector<std::int64_t>{100});
    EXPECT_EQ(old.creationDate, at(1'660'000'000));

    EXPECT_EQ(found["Screenshot from 2024-01-01 10-00-00.png"].mediaSubtypes, screenshotSubtype);
    EXPECT_EQ(found["Desk/Screenshots/capture.png"].mediaSubtypes, screenshotSubtype);
    EXPECT_EQ(found["Desk/Screenshots/capture.png"].pixelWidth, 0);

    // Oldest first.
    for (std::size_t i = 1; i < assets.size(); ++i) {
        EXPECT_LE(assets[i - 1].creationDate, assets[i].creationDate);
    }
    // The clip's header date, 1,600,000,000 s, is earlier than every other date here, so it comes
    // first.
    EXPECT_EQ(assets.front().localIdentifier, "Videos/clip.mp4");
}

TEST(AssetNames, ScreenshotsByNameOrFolder) {
    // A name starting with "screenshot" or "screen shot" in any case counts, as does any folder
    // named exactly "screenshots"; the word later in a name, or a folder that only starts with it,
    // does not.
    const std::pair<const char*, bool> cases[] = {
        {"Screenshot from 2024-01-01 10-00-00.png", true},
        {"Screenshot_20240101_100000.png", true},
        {"Holiday/screen shot 2019-05-01 at 10.00.00.png", true},
        {"Screenshots/IMG_1.png", true},
        {"a/SCREENSHOTS/b/IMG_1.png", true},
        {"Screenshots.png", true},
        {"My Screenshot.png", false},
        {"Screenshots-old/IMG_1.png", false},
        {"IMG_1.png", false},
    };
    for (const auto& [identifier, expected] : cases) {
        EXPECT_EQ(isScreenshotName(identifier), expected) << identifier;
    }
}

TEST_F(FolderPhotoLibraryTest, AJpegTellsTheQualityItWasSavedAt) {
    const QImage scene = testsupport::generatedScene(3, 320, 240);
    // Each quality is written with and without an EXIF segment, and readAsset must recover the
    // exact quality from the file's tables in both layouts.
    for (const int quality : {5, 30, 50, 75, 92, 100}) {
        // With an EXIF segment before the tables, and without one.
        const std::string withExif = "exif-" + std::to_string(quality) + ".jpg";
        writeFile(
            root / withExif,
            testsupport::jpegWithExif(scene, testsupport::takenAt("2023:11:15 00:13:20"), quality));
        const std::string plain = "plain-" + std::to_string(quality) + ".jpg";
        const QByteArray bytes = testsupport::jpegBytes(scene, quality);
        writeFile(root / plain, std::string_view(bytes.constData(), std::size_t(bytes.size())));
        for (const std::string& name : {withExif, plain}) {
            const auto asset = readAsset(root / name, name);
            ASSERT_TRUE(asset) << name;
            EXPECT_EQ(asset->jpegQuality, quality) << name;
        }
    }
    ASSERT_TRUE(scene.save(QString::fromStdString(root / "scene.png"), "PNG"));
    const auto png = readAsset(root / "scene.png", "scene.png");
    ASSERT_TRUE(png);
    // A PNG has no JPEG tables, so no quality is reported.
    EXPECT_EQ(png->jpegQuality, std::nullopt);
}

TEST_F(FolderPhotoLibraryTest, IndexMarksFavouritesAndHidesAssets) {
    writeFile(root / "a.jpg", testsupport::jpegWithExif(
                                  picture(8, 8), testsupport::takenAt("2020:01:01 00:00:00")));
    writeFile(root / "b.jpg", testsupport::jpegWithExif(
                                  picture(8, 8), testsupport::takenAt("2020:01:01 00:00:01")));
    writeFile(
        root / "private/c.jpg",
        testsupport::jpegWithExif(picture(8, 8), testsupport::takenAt("2020:01:01 00:00:02")));
    // The favourites list holds a number and an identifier with no file; both are passed over
    // without disturbing the valid entry.
    writeFile(root / LibraryIndex::fileName,
              R"({"favorites": ["b.jpg", 7, "gone.jpg"], "hidden": ["private/c.jpg"]})");

    const auto assets = library.fetchAssets();
    // c.jpg is hidden, so the listing holds a and b in date order, and only b, the later one, is a
    // favourite.
    ASSERT_EQ(assets.size(), 2U);
    EXPECT_FALSE(assets[0].isFavorite);
    EXPECT_TRUE(assets[1].isFavorite);
    // asset() still finds a hidden item by identifier, with isHidden set.
    const auto hidden = library.asset("private/c.jpg");
    ASSERT_TRUE(hidden.has_value());
    EXPECT_TRUE(hidden->isHidden);

    // A damaged index marks nothing and is left as it is.
    const std::string damaged = R"({"favorites": ["b.jpg")";
    writeFile(root / LibraryIndex::fileName, damaged);
    // All three files are listed again, so a damaged index hides nothing.
    EXPECT_EQ(library.fetchAssets().size(), 3U);
    EXPECT_EQ(testsupport::readFile(root / LibraryIndex::fileName), damaged);
}

TEST_F(FolderPhotoLibraryTest, FetchStopsWhenAskedAndMissingRootHasNothing) {
    for (int i = 0; i < 5; ++i) {
        writeFile(root / ("p" + std::to_string(i) + ".jpg"), "x");
    }
    std::stop_source stop;
    stop.request_stop();
    // A stop requested before the scan gives an empty list; the same library then finds all five
    // files, each listed by its .jpg name alone.
    EXPECT_TRUE(library.fetchAssets(stop.get_token()).empty());
    EXPECT_EQ(library.fetchAssets().size(), 5U);
    // A root that does not exist gives an empty list rather than throwing.
    EXPECT_TRUE(FolderPhotoLibrary(root / "missing").fetchAssets().empty());
}

// The highest descriptor limit that leaves this process `spare` more descriptors to open.
rlim_t limitLeaving(int spare) {
    // Collects the descriptors open now, then walks upward from 0 counting free numbers and
    // returns the one after `spare` of them; with 0-3 open and spare 2, free 4 and 5 are counted
    // and 6 is returned, so exactly two remain usable.
    std::set<int> open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        open.insert(std::stoi(entry.path().filename().string()));
    }
    int fd = 0;
    for (;; ++fd) {
        if (!open.contains(fd) && spare-- == 0) {
            return static_cast<rlim_t>(fd);
        }
    }
}

TEST_F(FolderPhotoLibraryTest, AFolderThatCannotBeOpenedIsPassedOverAndTheRestIsFound) {
    std::vector<std::string> expected;
    for (int i = 0; i < 20; ++i) {
        const std::string identifier = "folder" + std::to_string(i) + "/photo.jpg";
        writeFile(root / identifier, "photo");
        expected.push_back(identifier);
    }
    // Folders nested deeper than the few descriptors left below allow to hold open at once.
    for (int chain = 0; chain < 5; ++chain) {
        std::string nested = root / ("nest" + std::to_string(chain));
        for (int level = 0; level < 16; ++level) {
            nested += "/n";
        }
        std::filesystem::create_directories(nested);
    }
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    // Eight spare descriptors cannot hold a 17-level chain open at once, so parts of the nest
    // folders fail to open while the twenty shallow photos must all still be found.
    few.rlim_cur = limitLeaving(8);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    const auto assets = library.fetchAssets();
    ::setrlimit(RLIMIT_NOFILE, &saved);

    std::vector<std::string> found;
    for (const auto& asset : assets) {
        found.push_back(asset.localIdentifier);
    }
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    // The nest chains hold no files, so the sorted identifiers must equal exactly the twenty
    // photos.
    EXPECT_EQ(found, expected);
}

TEST_F(FolderPhotoLibraryTest, IdentifiersTurnIntoPathsOnlyInsideTheRoot) {
    writeFile(root / "a/photo.jpg", "x");
    writeFile(root / "notes.txt", "x");
    writeFile(root / ".cache/photo.jpg", "x");
    testsupport::TempDir outside;
    writeFile(outside / "x.jpg", "outside");
    std::filesystem::create_directory_symlink(outside.path(), root / "escape");
    std::filesystem::create_symlink(outside / "x.jpg", root / "link.jpg");

    // A path comes back only for an existing media file reached without links and outside hidden
    // folders.
    EXPECT_EQ(library.path("a/photo.jpg"), root / "a/photo.jpg");
    for (const char* absent :
         {"missing.jpg", "a", "notes.txt", ".cache/photo.jpg", "link.jpg", "nowhere/x.jpg"}) {
        // Missing files, a folder, a non-media file, a hidden folder, a link and a missing parent
        // give no path, without throwing.
        EXPECT_EQ(library.path(absent), std::nullopt) << absent;
    }
    for (const std::string& refused :
         {std::string("../x.jpg"), std::string("/etc/passwd"), std::string("a/../../x.jpg"),
          std::string("a/../photo.jpg"), std::string(""), std::string("a//photo.jpg"),
          std::string("./a/photo.jpg"), std::string("a/photo.jpg/"), std::string("escape/x.jpg"),
          std::string("a/photo\0.jpg", 12)}) {
        // Absolute, empty, climbing, dotted, doubled-slash, trailing-slash, linked-folder and
        // NUL-bearing identifiers throw from both path and asset, even "a/../photo.jpg", which
        // stays inside the root.
        EXPECT_THROW(library.path(refused), PhotoLibraryError) << refused;
        EXPECT_THROW(library.asset(refused), PhotoLibraryError) << refused;
    }
    // The file behind the escaping link is still there after all these calls.
    EXPECT_TRUE(std::filesystem::exists(outside / "x.jpg"));
}

TEST(HeifImage, DecodesAnUprightThumbnail) {
    testsupport::TempDir folder;
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    writeFile(folder / "x.heic", testsupport::heicWithExif(wide, testsupport::ExifFields{}));
    const auto file = RegularFile::open(folder / "x.heic");
    ASSERT_TRUE(file.has_value());
    const auto thumbnail = decodeHeif(*file, 50);
    ASSERT_TRUE(thumbnail.has_value());
    // A 200x100 image asked for at 50 comes back 50x25: the longer side is scaled to the requested
    // size and the aspect ratio is kept.
    EXPECT_EQ(thumbnail->size(), QSize(50, 25));
    EXPECT_GT(qRed(thumbnail->pixel(25, 12)), 200);

    writeFile(folder / "bad.heic", std::string(500, 'h'));
    const auto bad = RegularFile::open(folder / "bad.heic");
    // 500 bytes of filler give neither a thumbnail nor info, and neither call throws.
    EXPECT_FALSE(decodeHeif(*bad, 50).has_value());
    EXPECT_FALSE(readHeifInfo(*bad).has_value());
}

} // namespace
} // namespace ferrow::platform
