/*
 * Runs listTree over small temporary trees and records, through the folderRead callback, each
 * folder the listing reports as read whole. The first test builds a fixed tree with one
 * hard-linked file and lists it with one reader and then with four. It checks three things: each
 * folder is reported exactly once, no folder is reported before any folder below it, and the
 * linkedBelow flag of each report. The second test requests a stop from inside the progress
 * handler while a 50-file folder is still being read. It then checks that neither that folder nor
 * any folder above it is reported.
 */
#include "host/walker/ParallelListing.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::walker {
namespace {

using testsupport::makeDirs;
using testsupport::TempDir;
using testsupport::writeFileOfSize;

// The folders a listing told as read whole, in the order it told them, with what it knew of the
// files with several links below each.
struct Told {
    // Guards paths and linkedBelow; the lock keeps both whole if the callback runs on more than
    // one reader at once.
    std::mutex mutex;
    // Keeps report order, which the below-before-above check relies on; a folder reported twice
    // would appear twice here.
    std::vector<std::string> paths;
    // A repeated report would overwrite its entry, so the exactly-once check is made on paths, not
    // on this map.
    std::map<std::string, bool> linkedBelow;

    // The callback captures this, so the Told must outlive every listing made with these options.
    ListingOptions options(int readers) {
        ListingOptions options;
        options.readers = readers;
        options.folderRead = [this](FolderRecord& folder) {
            const std::lock_guard lock(mutex);
            paths.push_back(folder.path);
            // The flag is read with load() at the moment of the report and kept as that snapshot.
            linkedBelow[folder.path] = folder.linkedBelow.load();
        };
        return options;
    }
};

// lstat does not follow a link at the root, so listTree gets the device and inode of the root
// entry itself; a failed lstat is recorded as a test failure while the listing still runs.
std::unique_ptr<FolderRecord> list(const std::string& root, const ListingOptions& options,
                                   const ProgressHandler& progress = {},
                                   std::stop_token stop = {}) {
    struct stat info {};
    EXPECT_EQ(::lstat(root.c_str(), &info), 0);
    return listTree(root, info.st_dev, info.st_ino, options, progress, std::move(stop));
}

TEST(ParallelListingTest, TellsEachFolderReadWholeOnceAfterTheFoldersBelowIt) {
    TempDir dir;
    writeFileOfSize(dir / "a/b/one", 4096);
    writeFileOfSize(dir / "a/c/d/two", 4096);
    makeDirs(dir / "e");
    writeFileOfSize(dir / "f.txt", 4096);
    // A hard link gives f.txt two names: one in the root and one in a/c/d.
    ASSERT_EQ(::link((dir / "f.txt").c_str(), (dir / "a/c/d/again.txt").c_str()), 0);
    const std::vector<std::string> folders{dir.path(),  dir / "a",     dir / "a/b",
                                           dir / "a/c", dir / "a/c/d", dir / "e"};

    // One reader and four readers must give the same reports, in a valid order.
    for (const int readers : {1, 4}) {
        SCOPED_TRACE(readers);
        Told told;
        const auto root = list(dir.path(), told.options(readers));
        ASSERT_EQ(root->state, FolderRecord::State::listed);

        // Sorting a copy compares the reports as a set; any missing, extra or repeated folder
        // makes the vectors differ.
        std::vector<std::string> once = told.paths;
        std::sort(once.begin(), once.end());
        std::vector<std::string> expected = folders;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(once, expected);
        // A folder is told after every folder below it.
        for (std::size_t above = 0; above < told.paths.size(); ++above) {
            // Appending "/" keeps a sibling such as a/cx from counting as below a/c; for example,
            // a/b reported after a fails here.
            for (std::size_t below = above + 1; below < told.paths.size(); ++below) {
                EXPECT_FALSE(told.paths[below].starts_with(told.paths[above] + "/"))
                    << told.paths[below] << " told after " << told.paths[above];
            }
        }
        // The second link lies in a/c/d, the first in the root itself.
        const std::map<std::string, bool> linked{{dir.path(), true},    {dir / "a", true},
                                                 {dir / "a/b", false},  {dir / "a/c", true},
                                                 {dir / "a/c/d", true}, {dir / "e", false}};
        // Every folder holding either name of the linked file, directly or further down, expects
        // true: the root, a, a/c and a/c/d. Only a/b and e expect false.
        EXPECT_EQ(told.linkedBelow, linked);
    }
}

// big holds 50 one-byte files and quiet holds one empty folder, so the stop can land while big is
// only part read.
TEST(ParallelListingTest, NeverTellsAFolderReadInPartNorTheFoldersAboveIt) {
    TempDir dir;
    for (int i = 0; i < 50; ++i) {
        writeFileOfSize(dir / ("big/f" + std::to_string(i)), 1);
    }
    makeDirs(dir / "quiet/below");
    Told told;
    ListingOptions options = told.options(2);
    // A report every 10 files lets a progress message arrive while big's 50 files are still being
    // read.
    options.progressEvery = 10;
    std::stop_source stop;
    const auto root = list(
        dir.path(), options,
        [&](const ScanProgress& progress) {
            // Only a message counting files requests the stop; other progress messages let the
            // listing go on.
            if (progress.message.find(" files · ") != std::string::npos) {
                stop.request_stop();
            }
        },
        stop.get_token());

    ASSERT_EQ(root->subfolders.size(), 2U);
    for (const auto& subfolder : root->subfolders) {
        if (subfolder.record->path == dir / "big") {
            // The stop cut big's reading short, so it must be marked partial rather than listed.
            EXPECT_EQ(subfolder.record->state, FolderRecord::State::partial);
        }
    }
    // The quiet folders may have been read before the stop; the others were not read whole.
    std::vector<std::string> once = told.paths;
    std::sort(once.begin(), once.end());
    // std::unique returns end on a sorted vector only when no path appears twice, so no folder was
    // reported more than once.
    EXPECT_EQ(std::unique(once.begin(), once.end()), once.end());
    // Only quiet and quiet/below may be reported; the root and big lie above or at the part-read
    // folder.
    for (const std::string& path : told.paths) {
        EXPECT_TRUE(path == dir / "quiet" || path == dir / "quiet/below") << path;
    }
}

} // namespace
} // namespace ferrow::walker
