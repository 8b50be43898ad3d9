// Reading a user's file to tell what it is (hashing it for duplicates, decoding a thumbnail,
// reading a photo's header, looking for an AppImage's mark) is no use of it: its access time,
// which "last opened" and "old" go by, stays where it was.
#include "DebianDesktop.h"

#include "host/apps/linux/LinuxApps.h"
#include "host/clutter/DuplicateFinder.h"
#include "host/photos/ThumbnailDecoder.h"
#include "platform/photolib/AssetReader.h"
#include "support/AccessTimes.h"
#include "support/GeneratedImages.h"
#include "support/PhotoFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace ferrow {
namespace {

using namespace testsupport;

TEST(AccessTimes, ReadingAFileToTellWhatItIsLeavesItsAccessTime) {
    DebianDesktop desktop;
    const std::string pictures = desktop.home("Pictures");
    const std::string downloads = desktop.home("Downloads");
    makeDirs(pictures);
    makeDirs(downloads);
    if (!readsMoveAccessTimes(pictures)) {
        GTEST_SKIP() << pictures << " is mounted without access times";
    }
    const std::string photo = pictures + "/beach.jpg";
    writeFile(photo, jpegWithExif(generatedScene(7, 320, 240), takenAt("2021:07:14 10:00:00")));
    writeFileOfSize(downloads + "/setup.iso", 300000);
    writeFileOfSize(downloads + "/setup (1).iso", 300000);
    // An AppImage known by its mark alone, its name telling nothing.
    std::string appImage = readFile(downloads + "/setup.iso");
    appImage.replace(0, 11,
                     std::string("\x7f"
                                 "ELF\x02\x01\x01\x00"
                                 "AI\x02",
                                 11));
    writeFile(desktop.home("Applications/sketchbook"), appImage);

    struct Case {
        std::string what;
        std::vector<std::string> files;
        std::function<bool()> read;
    };
    const std::vector<Case> cases{
        {"a file's hash",
         {downloads + "/setup.iso"},
         [&] { return DuplicateFinder::hash(downloads + "/setup.iso").has_value(); }},
        {"two copies compared",
         {downloads + "/setup.iso", downloads + "/setup (1).iso"},
         [&] { return DuplicateFinder::find({downloads}, 1, {}, {}, {}, 1).sets.size() == 1; }},
        {"a photo's thumbnail", {photo}, [&] { return decodeThumbnail(photo, 64).has_value(); }},
        {"a photo's header (date, size, JPEG quality)",
         {photo},
         [&] {
             const auto asset = platform::readAsset(photo, "beach.jpg");
             return asset && asset->jpegQuality.has_value();
         }},
        {"an AppImage's mark",
         {desktop.home("Applications/sketchbook")},
         [&] { return linuxapps::appImages().size() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::int64_t> before;
        for (const std::string& file : c.files) {
            ageAccessTime(file);
            before.push_back(accessTime(file));
        }
        ASSERT_TRUE(c.read());
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(accessTime(c.files[i]), before[i]) << c.files[i];
        }
    }
}

} // namespace
} // namespace ferrow
