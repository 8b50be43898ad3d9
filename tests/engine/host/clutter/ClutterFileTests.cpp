/*
 * Unit tests for the clutter value types. They cover how a ClutterFile takes its Kind from the
 * last path component's extension, and the round trip between kinds, raw values and titles. They
 * check that equality and hashing cover all four fields and pin the ClutterOptions defaults. For
 * DuplicateSet they check which file is kept, the reclaimable total, and that asking an empty set
 * for its keeper ends the process.
 */
#include "host/clutter/ClutterFile.h"
#include "host/clutter/ClutterOptions.h"
#include "host/clutter/DuplicateSet.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace ferrow {
namespace {

using Kind = ClutterFile::Kind;
using std::chrono::seconds;
using Time = std::chrono::system_clock::time_point;

// Gives the file one time for both modification and access, so tests that care only about path,
// size or age pass a single time. The defaults give a zero-size file at the clock's epoch.
ClutterFile fileAt(std::string path, std::int64_t size = 0, Time modified = {}) {
    return ClutterFile{std::move(path), size, modified, modified};
}

TEST(ClutterFileKind, FollowsTheLowerCasedExtensionOfTheName) {
    // Kind follows the text after the last dot of the last component, lower-cased first:
    // "Clip.MOV" maps through "mov" to video. "shot.RAW" becomes an image through "raw", while
    // "disk.raw-disk" is a disk.
    const std::vector<std::pair<std::string, Kind>> cases{
        {"/u/Clip.MOV", Kind::video},
        {"/u/backup.tar.gz", Kind::archive},
        {"/u/disk.raw-disk", Kind::disk},
        {"/u/shot.RAW", Kind::image},
        {"/u/README", Kind::other},
        {"/u/.mp4", Kind::other},             // a hidden name, not an extension
        {"/u/trailing.", Kind::other},        // an empty extension
        {"/u/folder.pdf/notes", Kind::other}, // only the last component counts
        {"/u/Slides.KEY", Kind::document},
        {"/u/song.flac", Kind::audio},
        {"/u/vm.qcow2", Kind::disk},
    };
    for (const auto& [path, kind] : cases) {
        EXPECT_EQ(fileAt(path).kind(), kind) << path;
    }
}

TEST(ClutterFileKind, ExtensionsAreMatchedExactlyAndRawValuesRoundTrip) {
    EXPECT_EQ(ClutterFile::kindFromExtension("mov"), Kind::video);
    EXPECT_EQ(ClutterFile::kindFromExtension("MOV"), Kind::other); // callers lower-case first
    EXPECT_EQ(ClutterFile::kindFromExtension(""), Kind::other);

    std::vector<std::string> titles;
    // Walks every kind in allKinds order, which the expected titles also fix: Video first, Other
    // last.
    for (const Kind kind : ClutterFile::allKinds) {
        EXPECT_EQ(ClutterFile::kindFromRawValue(ClutterFile::rawValue(kind)), kind);
        titles.emplace_back(ClutterFile::title(kind));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Video", "Image", "Audio", "Archive", "Document",
                                                "Disk", "Other"}));
    // Raw values are not the titles, so the title "Video" is rejected just like an unknown word.
    EXPECT_EQ(ClutterFile::kindFromRawValue("Video"), std::nullopt);
    EXPECT_EQ(ClutterFile::kindFromRawValue("movie"), std::nullopt);
}

TEST(ClutterFile, IdentityAndEqualityTakeEveryField) {
    const ClutterFile base{"/u/a", 10, Time(seconds(5)), Time(seconds(6))};
    EXPECT_EQ(base.id(), "/u/a");
    // Four copies, each changed in exactly one field. Each must differ from base, and with base
    // they make five distinct hash-set entries.
    std::vector<ClutterFile> variants{base, base, base, base};
    variants[0].url = "/u/b";
    variants[1].size = 11;
    variants[2].modified = Time(seconds(7));
    variants[3].accessed = Time(seconds(7));
    std::unordered_set<ClutterFile> distinct{base};
    for (const ClutterFile& variant : variants) {
        EXPECT_NE(variant, base);
        distinct.insert(variant);
    }
    EXPECT_EQ(distinct.size(), 5u);
    // A fresh copy of base must hash and compare equal to the stored entry.
    EXPECT_TRUE(distinct.contains(ClutterFile(base)));
}

TEST(ClutterOptions, DefaultsWalkTheHomeFolderAlone) {
    const ClutterOptions options;
    EXPECT_EQ(options.roots, std::vector<std::string>{testsupport::testHome()});
    // 104,857,600 bytes is 100 MiB and 10,485,760 bytes is 10 MiB. The scanner tests build files
    // of exactly these sizes to probe the defaults.
    EXPECT_EQ(options.minimumLargeSize, 104'857'600);
    EXPECT_EQ(options.oldAfterDays, 365);
    EXPECT_EQ(options.minimumOldSize, 10'485'760);
    EXPECT_TRUE(options.exclusions.empty());
}

TEST(DuplicateSet, KeeperIsTheEarliestModifiedAndTheRestIsReclaimable) {
    const DuplicateSet set{"id",
                           {fileAt("/u/b", 300, Time(seconds(20))),
                            fileAt("/u/a", 100, Time(seconds(10))),
                            fileAt("/u/c", 200, Time(seconds(10)))}};
    EXPECT_EQ(set.keeper().url, "/u/a"); // the first of the two earliest
    // Reclaimable is the total size of every file but the keeper: 300 + 200 = 500.
    EXPECT_EQ(set.reclaimable(), 500);

    DuplicateSet other = set;
    EXPECT_EQ(other, set);
    EXPECT_EQ(std::hash<DuplicateSet>{}(other), std::hash<DuplicateSet>{}(set));
    // Changing one file's size breaks equality, so equality looks into the files and not just the
    // id.
    other.files[2].size = 201;
    EXPECT_NE(other, set);
}

TEST(DuplicateSetDeathTest, AnEmptySetHasNoKeeper) {
    const DuplicateSet empty{"id", {}};
    // Calling keeper() on an empty set must end the process with a message containing "empty set".
    EXPECT_DEATH(empty.keeper(), "empty set");
}

} // namespace
} // namespace ferrow
