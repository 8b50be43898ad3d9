/*
 * Checks how a video's thumbnail is found in the shared cache under the environment's cache home.
 * thumbnailUris builds the path's file URI in GLib's escaping and, when it differs, in a strictly
 * escaped form. thumbnailFileName turns a URI into the cache entry's name. sharedThumbnail returns
 * a picture only when an entry records the file's URI and its current modification time. The
 * fixture points the cache home at a temporary folder and gives each video the same fixed
 * modification time.
 */
#include "platform/thumbnails/SharedThumbnails.h"

#include "platform/Environment.h"

#include "support/TempDir.h"
#include "support/VideoFrameFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ferrow::platform {
namespace {

using namespace std::chrono;
using testsupport::writeCachedThumbnail;

TEST(ThumbnailUris, BuiltFromThePathsBytesInBothForms) {
    // URIs are built from the path's bytes, so bytes that are not UTF-8 and a line break are
    // percent-escaped byte by byte rather than rejected. A second URI appears only where the
    // strict form differs.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        // The freedesktop example, whose MD5 is checked below.
        {"/home/jens/photos/me.png", {"file:///home/jens/photos/me.png"}},
        {"/v/a b#1%.mp4", {"file:///v/a%20b%231%25.mp4"}},
        // GLib keeps sub-delimiters; the strict form escapes them.
        {"/v/Trip (2)+Rome,@home.mp4",
         {"file:///v/Trip%20(2)+Rome,@home.mp4", "file:///v/Trip%20%282%29%2BRome%2C%40home.mp4"}},
        // Not UTF-8, and a line break.
        {"/v/\xff\xfe\nx.mkv", {"file:///v/%FF%FE%0Ax.mkv"}},
    };
    for (const auto& [path, uris] : cases) {
        EXPECT_EQ(thumbnailUris(path), uris) << path;
    }
    // The name is the URI's MD5 digest in lowercase hex, followed by .png, as the shared thumbnail
    // cache names its files.
    EXPECT_EQ(thumbnailFileName("file:///home/jens/photos/me.png"),
              "c6ee772d9e49320e97ec29a7eb5b1697.png");
}

class SharedThumbnailTest : public testing::Test {
protected:
    // scoped_ is declared after cache_, so cache_ already exists when environment() reads its
    // path. scoped_ is also destroyed before the temporary folders.
    SharedThumbnailTest() : scoped_(environment()) {}

    Environment environment() const {
        Environment changed = *Environment::current();
        changed.cacheHome = cache_.path();
        return changed;
    }

    // A video file with a known modification time.
    std::string video(const std::string& name) const {
        const std::string path = videos_ / name;
        testsupport::writeFile(path, "not really a film");
        // Every video gets the same modification time, and a cache entry must record exactly that
        // time to be shown.
        testsupport::setTimes(path, system_clock::time_point(seconds(modified)));
        return path;
    }

    static constexpr std::int64_t modified = 1'700'000'000;
    testsupport::TempDir cache_;
    testsupport::TempDir videos_;
    ScopedEnvironment scoped_;
};

TEST_F(SharedThumbnailTest, ShownOnlyWhenItsTextsDescribeTheFileAsItIsNow) {
    const QColor fresh(20, 160, 60);
    struct Case {
        const char* what;
        std::string name;
        std::string folder;
        std::int64_t mtime;
        bool uriOfAnother;
        bool shown;
    };
    // The hash in the entry's file name is not enough: the entry's stored URI must be this file's,
    // and its stored time must equal the file's.
    const Case cases[] = {
        {"matching", "holiday.mp4", "large", modified, false, true},
        {"made before the file changed", "stale.mp4", "large", modified - 60, false, false},
        {"of another file with that name's hash", "other.mp4", "normal", modified, true, false},
        {"a name GLib writes unescaped", "Trip (2)+x.mkv", "x-large", modified, false, true},
        {"a name that is not UTF-8", "\xff\xfe clip.webm", "normal", modified, false, true},
    };
    for (const Case& each : cases) {
        const std::string path = video(each.name);
        // Entries here are filed under the first, GLib-form URI, which for the name with
        // parentheses is the unescaped one.
        const std::string uri = thumbnailUris(path).front();
        writeCachedThumbnail(cache_.path(), each.folder, thumbnailFileName(uri),
                             each.uriOfAnother ? "file:///elsewhere/other.mp4" : uri, each.mtime,
                             fresh);
        const auto image = sharedThumbnail(path);
        ASSERT_EQ(image.has_value(), each.shown) << each.what;
        if (image) {
            EXPECT_EQ(image->pixelColor(10, 10), fresh) << each.what;
        }
    }
}

TEST_F(SharedThumbnailTest, TheStrictFormAndTheLargestMatchingSizeAreFound) {
    const std::string path = video("Trip (3).mp4");
    const std::vector<std::string> uris = thumbnailUris(path);
    ASSERT_EQ(uris.size(), 2U);
    // Filed under the strictly escaped URI, stale in x-large, fresh in large and normal.
    const std::string name = thumbnailFileName(uris.back());
    // A time one second after the file's also counts as stale, so any difference disqualifies an
    // entry. The fresh large entry then wins over normal, giving blue.
    writeCachedThumbnail(cache_.path(), "x-large", name, uris.back(), modified + 1, Qt::red);
    writeCachedThumbnail(cache_.path(), "large", name, uris.back(), modified, Qt::blue);
    writeCachedThumbnail(cache_.path(), "normal", name, uris.back(), modified, Qt::green);
    const auto image = sharedThumbnail(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(SharedThumbnailTest, NothingForABrokenEntryAMissingFileOrARelativePath) {
    const std::string path = video("broken.mp4");
    testsupport::writeFile(
        cache_ / ("thumbnails/large/" + thumbnailFileName(thumbnailUris(path)[0])), "not a PNG");
    // An entry that is not a readable PNG gives nothing, with no other size to fall back on here.
    EXPECT_FALSE(sharedThumbnail(path));
    EXPECT_FALSE(sharedThumbnail(videos_ / "missing.mp4"));
    EXPECT_FALSE(sharedThumbnail("relative.mp4"));
}

} // namespace
} // namespace ferrow::platform
