// The photo scan on a generated folder library: real files, real EXIF, real image analysis.
#include "host/photos/PhotoLibraryScanner.h"

#include "platform/Environment.h"
#include "platform/photolib/FolderPhotoLibrary.h"
#include "platform/photolib/LibraryIndex.h"

#include "support/FakeCommand.h"
#include "support/GeneratedImages.h"
#include "support/PhotoFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace ferrow {
namespace {

using namespace std::chrono;
using testsupport::takenAt;
using testsupport::writeFile;

// The duplicate key and the group id include these, as "dup-720x540-<bytes>".
constexpr int photoWidth = 720;
constexpr int photoHeight = 540;
// 2023-06-01 10:00:00 UTC.
constexpr std::int64_t firstShot = 1'685'613'600;

// Keeps the items' order, so the tests can check the order in which groups and lists come.
std::vector<std::string> identifiers(const std::vector<PhotoItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items) {
        result.push_back(item.id);
    }
    return result;
}

std::int64_t fileSize(const std::string& path) {
    return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

// Unlike the deletion fixture, the temporary folder itself is the Pictures folder, so identifiers
// are paths relative to it; pictures is declared before scoped, which reads its path.
class PhotoLibraryScanTest : public testing::Test {
protected:
    platform::Environment withLibrary() {
        platform::Environment environment = *platform::Environment::current();
        environment.picturesFolder = pictures.path();
        return environment;
    }

    // The taken string uses the "YYYY:MM:DD HH:MM:SS" layout and becomes the JPEG's capture time.
    void writePhoto(const std::string& identifier, const QImage& image, const char* taken) {
        writeFile(pictures / identifier, testsupport::jpegWithExif(image, takenAt(taken)));
    }

    // Two distinct scenes, an exact copy, a burst pair, a blurred shot, a screenshot and two
    // videos, one of them 210 MB (sparse).
    void writeLibrary() {
        using testsupport::generatedScene;
        writePhoto("2023/IMG_0001.jpg", generatedScene(1, photoWidth, photoHeight),
                   "2023:06:01 10:00:00");
        // A byte-for-byte copy with the same capture time; "IMG_0001 copy.jpg" sorts before
        // "IMG_0001.jpg" because a space precedes a dot.
        std::filesystem::copy_file(pictures / "2023/IMG_0001.jpg",
                                   pictures / "2023/IMG_0001 copy.jpg");
        writePhoto("2023/IMG_0002.jpg", generatedScene(2, photoWidth, photoHeight),
                   "2023:06:01 11:00:00");
        // The same scene seed as IMG_0002, ten seconds later and varied by the extra arguments,
        // making the burst pair that the look-alike phase groups.
        writePhoto("2023/IMG_0003.jpg", generatedScene(2, photoWidth, photoHeight, 0.06, 0.03),
                   "2023:06:01 11:00:10");
        // A blur of 2.5 pixels at thumbnail size (the thumbnail is half as wide).
        writePhoto("2023/IMG_0004.jpg",
                   testsupport::gaussianBlurred(generatedScene(3, photoWidth, photoHeight), 5.0),
                   "2023:06:01 12:00:00");
        writePhoto("2023/IMG_0005.jpg", generatedScene(4, photoWidth, photoHeight),
                   "2023:06:01 13:00:00");
        writePhoto("Screenshot from 2023-06-01 14-00-00.jpg",
                   testsupport::generatedDocument(photoWidth, photoHeight), "2023:06:01 14:00:00");
        // Given a logical size of 210,000,000 bytes without those bytes being written; its header
        // fields yield the 95-second duration checked by the scan test.
        testsupport::writeSparseMovie(
            pictures / "Videos/holiday.mp4", 210'000'000,
            {testsupport::movieEpochOffset + firstShot + 18'000, 600, 600 * 95, 1920, 1080});
        // A 1000-byte movie, too small to be listed among the large videos.
        testsupport::writeSparseMovie(
            pictures / "Videos/short.mp4", 1000,
            {testsupport::movieEpochOffset + firstShot + 19'000, 600, 600, 1920, 1080});
        // The original is the favourite, so it is kept although its copy sorts first.
        writeFile(pictures / platform::LibraryIndex::fileName,
                  R"({"favorites": ["2023/IMG_0001.jpg"]})");
    }

    testsupport::TempDir pictures;
    platform::ScopedEnvironment scoped{withLibrary()};
};

TEST_F(PhotoLibraryScanTest, FindsDuplicatesLookAlikesScreenshotsLargeVideosAndBlurryPhotos) {
    writeLibrary();
    std::vector<ScanProgress> reports;
    // Every progress report is collected for the checks at the end.
    const PhotoScanResult result = PhotoLibraryScanner().scan(
        PhotoScanOptions(), [&](const ScanProgress& progress) { reports.push_back(progress); });

    // Seven JPEGs and two movies; the index file is not an item.
    EXPECT_EQ(result.totalCount, 9);
    std::int64_t onDisk = 0;
    // Sums logical file sizes, which for the sparse movies include their unwritten bytes, and
    // leaves out the index file just as the scan does.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(pictures.path())) {
        if (entry.is_regular_file() &&
            entry.path().filename() != platform::LibraryIndex::fileName) {
            onDisk += static_cast<std::int64_t>(entry.file_size());
        }
    }
    EXPECT_EQ(result.totalBytes, onDisk);

    const auto duplicates = result.duplicateGroups();
    ASSERT_EQ(duplicates.size(), 1U);
    const PhotoGroup& copies = duplicates.front();
    const std::int64_t copySize = fileSize(pictures / "2023/IMG_0001.jpg");
    EXPECT_EQ(copies.id, "dup-720x540-" + std::to_string(copySize));
    EXPECT_EQ(identifiers(copies.items),
              (std::vector<std::string>{"2023/IMG_0001 copy.jpg", "2023/IMG_0001.jpg"}));
    EXPECT_EQ(copies.bestID, "2023/IMG_0001.jpg");
    EXPECT_EQ(copies.reasons, (std::vector<std::string>{"Exact copy", "Kept: favourite"}));
    // One of the two copies is kept, so the group frees one file's size.
    EXPECT_EQ(copies.reclaimable(), copySize);

    const auto lookAlikes = result.similarGroups();
    ASSERT_EQ(lookAlikes.size(), 1U);
    const PhotoGroup& burst = lookAlikes.front();
    EXPECT_EQ(identifiers(burst.items),
              (std::vector<std::string>{"2023/IMG_0002.jpg", "2023/IMG_0003.jpg"}));
    // A look-alike group is named after the photo it keeps.
    EXPECT_EQ(burst.id, "sim-" + burst.bestID);
    ASSERT_EQ(burst.reasons.size(), 2U);
    EXPECT_EQ(burst.reasons[0], "Best aesthetics score");
    EXPECT_TRUE(burst.reasons[1].starts_with("Score "));
    // With one duplicate group and one look-alike group, the group freeing more bytes comes first.
    EXPECT_GE(result.groups.front().reclaimable(), result.groups.back().reclaimable());

    EXPECT_EQ(identifiers(result.screenshots),
              std::vector<std::string>{"Screenshot from 2023-06-01 14-00-00.jpg"});
    ASSERT_EQ(identifiers(result.largeVideos), std::vector<std::string>{"Videos/holiday.mp4"});
    EXPECT_EQ(result.largeVideos.front().size, fileSize(pictures / "Videos/holiday.mp4"));
    EXPECT_DOUBLE_EQ(result.largeVideos.front().duration, 95.0);
    EXPECT_TRUE(result.largeVideos.front().isVideo);
    EXPECT_EQ(identifiers(result.blurry), std::vector<std::string>{"2023/IMG_0004.jpg"});

    // The fractions read: none while reading, 0 when measuring starts, 0.7 when comparing ends and
    // sharpness checking starts, and 1.0 at the end. Only the burst pair is compared, because the
    // exact copies are already grouped and no other photo lies close to another in time.
    ASSERT_GE(reports.size(), 5U);
    EXPECT_EQ(reports.front(), (ScanProgress{std::nullopt, "Reading photo library"}));
    EXPECT_EQ(reports[1], (ScanProgress{0.0, "Measuring 0 of 9 items"}));
    EXPECT_EQ(reports[2], (ScanProgress{0.7, "Comparing look-alikes · 2 of 2"}));
    EXPECT_EQ(reports[3], (ScanProgress{0.7, "Checking sharpness · 0 of 2"}));
    EXPECT_EQ(reports.back(), (ScanProgress{1.0, "Done"}));
}

// Same pixel size, same capture second and padded with zero bytes to one byte size, a.jpg and
// b.jpg share the duplicate key yet differ in content, so only b.jpg and its copy c.jpg form a
// group.
TEST_F(PhotoLibraryScanTest, PhotosAlikeInDateAndSizeAreExactCopiesOnlyWithEqualContents) {
    // Two different scenes taken in the same second, of one pixel size, padded to one byte size.
    std::string first = testsupport::jpegWithExif(
        testsupport::generatedScene(5, photoWidth, photoHeight), takenAt("2023:06:01 10:00:00"));
    std::string second = testsupport::jpegWithExif(
        testsupport::generatedScene(6, photoWidth, photoHeight), takenAt("2023:06:01 10:00:00"));
    const std::size_t size = std::max(first.size(), second.size());
    first.resize(size, '\0');
    second.resize(size, '\0');
    writeFile(pictures / "a.jpg", first);
    writeFile(pictures / "b.jpg", second);
    writeFile(pictures / "c.jpg", second);

    const PhotoScanResult result = PhotoLibraryScanner().scan(PhotoScanOptions());
    const auto duplicates = result.duplicateGroups();
    ASSERT_EQ(duplicates.size(), 1U);
    EXPECT_EQ(identifiers(duplicates.front().items), (std::vector<std::string>{"b.jpg", "c.jpg"}));
    EXPECT_EQ(duplicates.front().reasons.front(), "Exact copy");
}

TEST_F(PhotoLibraryScanTest, PhotosWithoutCaptureDataAreDatedAndCopiedByModificationTime) {
    // A scan saved in 2019 and copied to this disk today (a fresh birth and modification time),
    // and the same scan copied with its modification time kept; a PNG has no capture data.
    const auto saved = system_clock::time_point(seconds(1'560'000'000));
    const QImage scene = testsupport::generatedScene(7, photoWidth, photoHeight);
    for (const char* folder : {"Scans", "Backup", "Kept"}) {
        testsupport::makeDirs(pictures / folder);
    }
    ASSERT_TRUE(scene.save(QString::fromStdString(pictures / "Scans/page.png"), "PNG"));
    // A PNG carries no capture time, so the scan dates it by its file times: Scans and Kept are
    // set back to saved, while Backup keeps the time of its copying.
    testsupport::setTimes(pictures / "Scans/page.png", saved);
    std::filesystem::copy_file(pictures / "Scans/page.png", pictures / "Backup/page.png");
    std::filesystem::copy_file(pictures / "Scans/page.png", pictures / "Kept/page.png");
    testsupport::setTimes(pictures / "Kept/page.png", saved);

    std::map<std::string, platform::PhotoAsset> assets;
    for (auto& asset : platform::FolderPhotoLibrary(pictures.path()).fetchAssets()) {
        assets[asset.localIdentifier] = asset;
    }
    ASSERT_EQ(assets.size(), 3U);
    EXPECT_EQ(assets["Scans/page.png"].creationDate, saved);
    EXPECT_EQ(assets["Kept/page.png"].creationDate, saved);
    EXPECT_GT(assets["Backup/page.png"].creationDate, saved);

    // The dates differ, yet all three form one group, because the duplicate key holds only pixel
    // size and byte size.
    const PhotoScanResult result = PhotoLibraryScanner().scan(PhotoScanOptions());
    const auto duplicates = result.duplicateGroups();
    ASSERT_EQ(duplicates.size(), 1U);
    std::vector<std::string> members = identifiers(duplicates.front().items);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members,
              (std::vector<std::string>{"Backup/page.png", "Kept/page.png", "Scans/page.png"}));
    EXPECT_EQ(duplicates.front().reasons.front(), "Exact copy");
}

TEST_F(PhotoLibraryScanTest, OfExactCopiesTheOldestFileIsKeptThenTheShortestPath) {
    // A camera photo copied to a backup folder later (its name sorts first), and one copied
    // with its modification time kept into a deeper folder.
    const auto first = system_clock::time_point(seconds(1'600'000'000));
    const auto second = system_clock::time_point(seconds(1'600'100'000));
    // Copies share their EXIF capture time, so which one is oldest comes from the file times set
    // here.
    writePhoto("Camera/IMG_1.jpg", testsupport::generatedScene(8, photoWidth, photoHeight),
               "2020:09:13 12:26:40");
    testsupport::setTimes(pictures / "Camera/IMG_1.jpg", first);
    testsupport::makeDirs(pictures / "Backup");
    // The copy gets a later modification time than first, so the Camera original wins as oldest
    // although "Backup" sorts before "Camera".
    std::filesystem::copy_file(pictures / "Camera/IMG_1.jpg", pictures / "Backup/IMG_1.jpg");
    writePhoto("Camera/IMG_2.jpg", testsupport::generatedScene(9, photoWidth, photoHeight),
               "2020:09:14 16:13:20");
    testsupport::setTimes(pictures / "Camera/IMG_2.jpg", second);
    testsupport::makeDirs(pictures / "Backup/Old");
    // Both copies of IMG_2 carry the time second, so the tie falls to the shorter path,
    // Camera/IMG_2.jpg.
    std::filesystem::copy_file(pictures / "Camera/IMG_2.jpg", pictures / "Backup/Old/IMG_2.jpg");
    testsupport::setTimes(pictures / "Backup/Old/IMG_2.jpg", second);

    const PhotoScanResult result = PhotoLibraryScanner().scan(PhotoScanOptions());
    // Keyed by the kept photo, because this test does not check the order of the two groups.
    std::map<std::string, PhotoGroup> byKept;
    for (const PhotoGroup& group : result.duplicateGroups()) {
        byKept[group.bestID] = group;
    }
    ASSERT_EQ(byKept.size(), 2U);
    ASSERT_TRUE(byKept.contains("Camera/IMG_1.jpg"));
    EXPECT_EQ(byKept["Camera/IMG_1.jpg"].reasons,
              (std::vector<std::string>{"Exact copy", "Kept: oldest"}));
    ASSERT_TRUE(byKept.contains("Camera/IMG_2.jpg"));
    EXPECT_EQ(byKept["Camera/IMG_2.jpg"].reasons,
              (std::vector<std::string>{"Exact copy", "Kept: shortest path"}));
}

TEST_F(PhotoLibraryScanTest, AnOriginalIsKeptOverItsHarderCompressedResave) {
    // Smooth skies and gradients, where the blocks of a copy saved again at quality 30 pass for
    // detail. Each re-save lies beside its original, a day from the next pair, and comes first.
    constexpr int scenes = 20;
    // Each seed gets its own day, so every pair sits in a window of its own; "01-resaved.jpg"
    // sorts before "01.jpg" because a hyphen precedes a dot.
    for (int seed = 1; seed <= scenes; ++seed) {
        const std::string day = (seed < 10 ? "0" : "") + std::to_string(seed);
        const auto taken = takenAt("2023:05:" + day + " 10:00:00");
        const std::string original = testsupport::jpegWithExif(
            testsupport::generatedSmoothScene(std::uint32_t(seed), photoWidth, photoHeight), taken,
            92);
        writeFile(pictures / ("Sky/" + day + ".jpg"), original);
        // The re-save is made from the decoded original, so it is the same picture compressed a
        // second time, at quality 30.
        const QImage decoded = QImage::fromData(reinterpret_cast<const uchar*>(original.data()),
                                                int(original.size()), "JPEG");
        writeFile(pictures / ("Sky/" + day + "-resaved.jpg"),
                  testsupport::jpegWithExif(decoded, taken, 30));
    }

    const PhotoScanResult result = PhotoLibraryScanner().scan(PhotoScanOptions());
    const auto sets = result.similarGroups();
    // One look-alike group per scene, none spanning two days.
    EXPECT_EQ(sets.size(), std::size_t(scenes));
    for (const PhotoGroup& set : sets) {
        ASSERT_EQ(set.items.size(), 2U) << set.id;
        EXPECT_TRUE(set.items[0].id.ends_with("-resaved.jpg")) << set.items[0].id;
        EXPECT_EQ(set.bestID, set.items[1].id) << set.items[0].id << " kept";
    }
}

TEST_F(PhotoLibraryScanTest, CancellationReturnsWhatWasGathered) {
    writeLibrary();
    struct Case {
        const char* cancelAt; // the report after which the scan is cancelled
        int totalCount;
        std::size_t groups;
        std::size_t largeVideos;
        std::size_t blurry;
    };
    // Stopping at the first measuring report leaves the count at 0 while totalBytes is already
    // above 0. Stopping after comparing keeps both groups and the large video. Stopping at the
    // first sharpness report still lists the one blurry photo.
    const Case cases[] = {
        {"Measuring 0", 0, 0, 0, 0},
        {"Comparing look-alikes", 9, 2, 1, 0},
        {"Checking sharpness · 0", 9, 2, 1, 1},
    };
    for (const Case& c : cases) {
        // A fresh stop source for each case, because a stop once requested cannot be withdrawn.
        std::stop_source stop;
        bool done = false;
        const PhotoScanResult result = PhotoLibraryScanner().scan(
            PhotoScanOptions(),
            [&](const ScanProgress& progress) {
                // Records whether a "Done" report ever came; a cancelled scan must never send one.
                done = done || progress.message == "Done";
                if (progress.message.starts_with(c.cancelAt)) {
                    stop.request_stop();
                }
            },
            stop.get_token());
        EXPECT_FALSE(done) << c.cancelAt;
        EXPECT_EQ(result.totalCount, c.totalCount) << c.cancelAt;
        EXPECT_GT(result.totalBytes, 0) << c.cancelAt;
        EXPECT_EQ(result.groups.size(), c.groups) << c.cancelAt;
        EXPECT_EQ(result.largeVideos.size(), c.largeVideos) << c.cancelAt;
        EXPECT_EQ(result.blurry.size(), c.blurry) << c.cancelAt;
    }
}

TEST_F(PhotoLibraryScanTest, MeasuringReportsEveryFiveHundredthAsset) {
    std::vector<std::string> messages;
    const auto record = [&](const ScanProgress& progress) { messages.push_back(progress.message); };
    // An empty library yields a default result and no measuring report at all.
    EXPECT_EQ(PhotoLibraryScanner().scan(PhotoScanOptions(), record), PhotoScanResult());
    EXPECT_EQ(messages, (std::vector<std::string>{"Reading photo library", "Done"}));

    // Videos of another container: no header is read, each weighs its file's bytes.
    for (int i = 0; i < 1001; ++i) {
        writeFile(pictures / ("clips/" + std::to_string(i) + ".mkv"), "v");
    }
    messages.clear();
    // Measuring reports at asset 0 and at every 500th after it, here 0, 500 and 1000 of 1001; each
    // one-byte file adds 1 to totalBytes.
    const PhotoScanResult result = PhotoLibraryScanner().scan(PhotoScanOptions(), record);
    EXPECT_EQ(result.totalCount, 1001);
    EXPECT_EQ(result.totalBytes, 1001);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Reading photo library", "Measuring 0 of 1001 items",
                                        "Measuring 500 of 1001 items",
                                        "Measuring 1000 of 1001 items", "Done"}));
}

TEST_F(PhotoLibraryScanTest, ALargeVideoWithoutAHeaderTimeIsTimedByFfprobeWhenInstalled) {
    // A Matroska film the library cannot time itself, and an MP4 whose header says 95 s.
    const std::string film = pictures / "Videos/party night; $(touch x).mkv";
    writeFile(film, "");
    // Grows the empty file to 230,000,000 bytes without writing them, enough to count as a large
    // video.
    std::filesystem::resize_file(film, 230'000'000);
    testsupport::writeSparseMovie(pictures / "Videos/holiday.mp4", 210'000'000,
                                  {0, 600, 600 * 95, 1920, 1080});
    struct Case {
        const char* what;
        bool installed;
        std::string answer;
        int status;
        double filmSeconds;
    };
    // Only a positive number becomes a duration; "N/A", a failing exit status, a negative answer
    // and a missing command all leave the film at 0.
    const Case cases[] = {
        {"a time", true, "3725.500000\n", 0, 3725.5},
        {"no time in the container", true, "N/A\n", 0, 0},
        {"a failure", true, "", 1, 0},
        {"a nonsense answer", true, "-12\n", 0, 0},
        {"not installed", false, "", 0, 0},
    };
    for (const Case& each : cases) {
        testsupport::TempDir bin;
        // The fake command answers with the case's text and exit status; calls() returns the
        // argument lists it was run with.
        const testsupport::FakeCommand ffprobe(bin, "ffprobe", each.answer, each.status);
        const platform::ScopedEnvironment withProbe(
            testsupport::withCommand("ffprobe", each.installed ? ffprobe.path() : bin / "none"));
        const PhotoScanResult result = PhotoLibraryScanner().scan(PhotoScanOptions(), {});
        ASSERT_EQ(result.largeVideos.size(), 2U) << each.what;
        // Returns -1 for a missing item, so that an absent film is not mistaken for one timed at
        // 0.
        const auto timeOf = [&](const std::string& id) {
            const auto found = std::ranges::find(result.largeVideos, id, &PhotoItem::id);
            return found == result.largeVideos.end() ? -1.0 : found->duration;
        };
        EXPECT_DOUBLE_EQ(timeOf("Videos/party night; $(touch x).mkv"), each.filmSeconds)
            << each.what;
        EXPECT_DOUBLE_EQ(timeOf("Videos/holiday.mp4"), 95.0) << each.what;
        // Asked once, for the film alone, its path one argument.
        const std::vector<std::vector<std::string>> expected{
            {"-v", "error", "-show_entries", "format=duration", "-of",
             "default=noprint_wrappers=1:nokey=1", "-i", film}};
        // The MP4 is never probed, because its header already gave 95 s.
        EXPECT_EQ(ffprobe.calls(),
                  each.installed ? expected : std::vector<std::vector<std::string>>{})
            << each.what;
    }
    EXPECT_FALSE(std::filesystem::exists(pictures / "Videos/x"));
}

TEST(PhotoItem, SizeFromResourcesOrEstimatedFromPixels) {
    platform::PhotoAsset asset;
    asset.localIdentifier = "a.jpg";
    asset.mediaType = platform::PhotoMediaType::image;
    asset.pixelWidth = 4032;
    asset.pixelHeight = 3024;
    asset.resourceSizes = {1000, 234};
    // Resource sizes are summed: 1000 + 234 = 1234.
    EXPECT_EQ(PhotoLibraryScanner::item(asset).size, 1234);
    asset.resourceSizes = {0};
    // With resources totalling 0, the size is estimated from the pixels: 4032 × 3024 = 12,192,768,
    // and the expected 4,064,256 is a third of that.
    EXPECT_EQ(PhotoLibraryScanner::item(asset).size, 4'064'256);
    asset.pixelWidth = 0;
    asset.mediaSubtypes = platform::screenshotSubtype;
    // With no width, the estimate is 0; the screenshot subtype flags the item, which stays a
    // non-video.
    const PhotoItem empty = PhotoLibraryScanner::item(asset);
    EXPECT_EQ(empty.size, 0);
    EXPECT_TRUE(empty.isScreenshot);
    EXPECT_FALSE(empty.isVideo);

    // Copies share the key whatever their dates.
    PhotoItem keyed;
    keyed.creationDate = system_clock::time_point(milliseconds(1'700'000'000'700));
    keyed.size = 2'345'678;
    keyed.pixelWidth = 4032;
    keyed.pixelHeight = 3024;
    // The key is "<width>x<height>-<bytes>"; the creation date, with its 700 ms or without a date
    // at all, does not enter it.
    EXPECT_EQ(PhotoLibraryScanner::duplicateKey(keyed), "4032x3024-2345678");
    keyed.creationDate.reset();
    EXPECT_EQ(PhotoLibraryScanner::duplicateKey(keyed), "4032x3024-2345678");
}

} // namespace
} // namespace ferrow
