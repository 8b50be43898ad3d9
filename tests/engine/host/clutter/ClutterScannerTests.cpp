/*
 * Tests ClutterScanner::largeAndOld on real files in a temporary folder. They cover which files
 * count as large or old, result order, skipped folders, exclusions, links, overlapping roots, hard
 * links, progress and cancellation. The fixture pins the environment's clock to one instant so
 * ages are exact, and points the options' roots at its folder. reportedPaths runs a scan and
 * returns paths relative to that folder. LinkedClutter reuses the trash fixture to show what
 * trashing hard-linked results frees.
 */
#include "host/clutter/ClutterScanner.h"
#include "host/walker/FileWalker.h"

#include "ClutterFixtures.h"
#include "core/Paths.h"
#include "core/Sum.h"
#include "engine/host/trash/TrashTestFixture.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;
using std::chrono::hours;
using Time = std::chrono::system_clock::time_point;

constexpr std::int64_t MiB = 1024 * 1024;
constexpr auto day = hours(24);

// The fixed instant the scanner sees as now through the fixture's environment, so times set
// relative to it give exact ages in days.
const Time now = Time(std::chrono::seconds(1'750'000'000));

class ClutterScannerTest : public ::testing::Test {
protected:
    // The scoped environment stays installed for the fixture's lifetime, so every scan in a test
    // reads the fixed clock.
    ClutterScannerTest() : clock_(withNow()) { options.roots = {root.path()}; }

    static platform::Environment withNow() {
        // Copies the current environment and replaces only its clock, leaving home and the data
        // folders as they are.
        platform::Environment environment = *platform::Environment::current();
        environment.now = [] { return now; };
        return environment;
    }

    std::vector<std::string> reportedPaths() {
        std::vector<std::string> paths;
        for (const ClutterFile& file : ClutterScanner::largeAndOld(options).files) {
            // Strips the root and the slash after it, so root + "/a/two" gives "a/two". This
            // relies on every reported file lying under the root.
            paths.push_back(file.url.substr(root.path().size() + 1));
        }
        return paths;
    }

    TempDir root;
    platform::ScopedEnvironment clock_;
    ClutterOptions options;
};

struct AgeCase {
    std::string name;
    std::int64_t size;
    Time modified;
    Time accessed;
    bool reported;
};

TEST_F(ClutterScannerTest, KeepsLargeFilesAndOldFilesThatAreNotSmall) {
    // With the default 365 days, the cutoff is one year before now. old-but-opened shows that a
    // recent access keeps a file from being old. on-the-cutoff and just-before-cutoff show that
    // old means strictly before the cutoff. exactly-old-size shows that the 10 MiB old size is
    // inclusive. large-used-yesterday is reported on its 100 MiB size alone.
    const Time cutoff = now - 365 * day;
    const std::vector<AgeCase> cases{
        {"large-used-yesterday", 100 * MiB, now - day, now - day, true},
        {"old-60", 60 * MiB, now - 800 * day, now - 400 * day, true},
        {"old-but-opened", 60 * MiB, now - 730 * day, now - day, false},
        {"old-but-small", 9 * MiB, now - 3000 * day, now - 3000 * day, false},
        {"on-the-cutoff", 60 * MiB, cutoff, cutoff, false},
        {"just-before-cutoff", 60 * MiB, cutoff - std::chrono::seconds(1),
         cutoff - std::chrono::seconds(1), true},
        {"exactly-old-size", 10 * MiB, now - 400 * day, now - 400 * day, true},
    };
    for (const AgeCase& c : cases) {
        allocateFile(root / c.name, c.size);
        setFileTimes(root / c.name, c.modified, c.accessed);
    }
    const std::vector<std::string> paths = reportedPaths();
    for (const AgeCase& c : cases) {
        // Each reported case must appear exactly once, so no file is listed twice.
        EXPECT_EQ(std::count(paths.begin(), paths.end(), c.name), c.reported ? 1 : 0) << c.name;
    }

    // The 100 MiB file is the largest and comes first. Its size is the allocated bytes, and both
    // times come back as set.
    const std::vector<ClutterFile> files = ClutterScanner::largeAndOld(options).files;
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files.front().url, root / "large-used-yesterday");
    EXPECT_EQ(files.front().size, allocatedBytes(root / "large-used-yesterday"));
    EXPECT_EQ(files.front().modified, now - day);
    EXPECT_EQ(files.front().accessed, now - day);
}

TEST_F(ClutterScannerTest, AnAgeLimitBeyondTheClocksRangeFindsNothingOld) {
    allocateFile(root / "old", 60 * MiB);
    setFileTimes(root / "old", now - 800 * day, now - 800 * day);
    // The 60 MiB file is below the default large size, so only its age could report it. With any
    // of these age limits it must not be reported.
    for (const int days : {106'752, 200'000, std::numeric_limits<int>::max()}) {
        options.oldAfterDays = days;
        EXPECT_TRUE(reportedPaths().empty()) << days;
    }
}

TEST_F(ClutterScannerTest, LargeIsJudgedOnItsOwnWhenBelowTheOldSize) {
    // The large size here is below the old size. A recent 6 MiB file is reported as large, while 3
    // MiB is too small for either rule.
    options.minimumLargeSize = 4 * MiB;
    options.minimumOldSize = 8 * MiB;
    allocateFile(root / "recent-6", 6 * MiB);
    allocateFile(root / "recent-3", 3 * MiB);
    EXPECT_EQ(reportedPaths(), std::vector<std::string>{"recent-6"});
}

TEST_F(ClutterScannerTest, LargestFirstAndEqualSizesInWalkOrder) {
    // The 3 MiB file must come first. The two 1 MiB files follow in the walker's own order, which
    // the test reads from FileWalker rather than assuming alphabetical order.
    options.minimumLargeSize = MiB;
    allocateFile(root / "a/one", MiB);
    allocateFile(root / "a/two", 3 * MiB);
    allocateFile(root / "b/three", MiB);
    std::vector<std::string> walkOrder;
    FileWalker::walk(root.path(), [&](const FileWalker::Visit& visit) {
        if (visit.kind == FileWalker::VisitKind::file) {
            walkOrder.push_back(visit.path().substr(root.path().size() + 1));
        }
        return FileWalker::Decision::proceed;
    });
    // Moving the largest file to the front of the walk order gives the expected result order.
    std::erase(walkOrder, "a/two");
    walkOrder.insert(walkOrder.begin(), "a/two");
    EXPECT_EQ(reportedPaths(), walkOrder);
}

TEST_F(ClutterScannerTest, SkipsToolFoldersPackagesAndHiddenFoldersBelowTheRoot) {
    options.minimumLargeSize = MiB;
    // Below the root, folders are skipped by exact name (go, node_modules, site-packages, hidden
    // names) or by package suffix (.photoslibrary, .musiclibrary, .app, .xcarchive). Near misses
    // such as golang, Library.bak and App.application are walked.
    const std::vector<std::pair<std::string, bool>> cases{
        {"go/big", false},
        {"deep/Library/big", true}, // a folder named Library holds the user's files here
        {"node_modules/big", false},
        {"p/site-packages/big", false},
        {"Photos Library.photoslibrary/big", false},
        {"Music.musiclibrary/big", false},
        {"App.app/big", false},
        {"Build.xcarchive/big", false},
        {".cache/big", false},
        {"visible/.big", true}, // hidden files are reported
        {"Library.bak/big", true},
        {"golang/big", true},
        {"App.application/big", true},
    };
    for (const auto& [path, reported] : cases) {
        allocateFile(root / path, MiB);
    }
    const std::vector<std::string> paths = reportedPaths();
    for (const auto& [path, reported] : cases) {
        EXPECT_EQ(std::count(paths.begin(), paths.end(), path), reported ? 1 : 0) << path;
    }
}

// In a home laid out as on a Linux desktop, the folders named Library hold music and books and
// are walked; the application data folders the profile names are skipped wherever the XDG
// variables put them, hidden or not.
TEST_F(ClutterScannerTest, SkipsTheProfilesDataFoldersAndWalksFoldersNamedLibrary) {
    // Home is the temporary root, and each data folder is a distinct subfolder with a name of its
    // own. A skip here can then only come from these settings and not from a folder name.
    platform::Environment environment = withNow();
    environment.home = root.path();
    environment.cacheHome = root / "cache-of-tools";
    environment.configHome = root / "settings";
    environment.dataHome = root / "shared-data";
    environment.stateHome = root / "state";
    environment.flatpakAppData = root / ".var/app";
    // Replaces the fixture's environment for this test, keeping the fixed clock since it starts
    // from withNow.
    const platform::ScopedEnvironment home(environment);
    options.minimumLargeSize = MiB;
    const std::vector<std::pair<std::string, bool>> cases{
        {"Music/Library/song.flac", true},
        {"Library/Books/novel.epub", true},
        {"Documents/settings/big", true}, // only the profile's own location is skipped
        {"cache-of-tools/big", false},
        {"settings/tool/big", false},
        {"shared-data/app/big", false},
        {"state/app/big", false},
        {".var/app/org.example.Tool/big", false},
    };
    for (const auto& [path, reported] : cases) {
        allocateFile(root / path, MiB);
    }
    const std::vector<std::string> paths = reportedPaths();
    for (const auto& [path, reported] : cases) {
        EXPECT_EQ(std::count(paths.begin(), paths.end(), path), reported ? 1 : 0) << path;
    }
}

TEST_F(ClutterScannerTest, ARootNamedLikeASkippedFolderIsWalked) {
    options.minimumLargeSize = MiB;
    allocateFile(root / "Library/go/inner", MiB);
    allocateFile(root / "Library/top", MiB);
    // The root is walked whatever its name, but go below it is still skipped, so only top is
    // reported.
    options.roots = {root / "Library"};
    const std::vector<ClutterFile> files = ClutterScanner::largeAndOld(options).files;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.front().url, root / "Library/top");
}

TEST_F(ClutterScannerTest, ExclusionsArePlainPrefixesTestedOnFolders) {
    options.minimumLargeSize = MiB;
    allocateFile(root / "Downloads/a", MiB);
    allocateFile(root / "Down/b", MiB);
    allocateFile(root / "Documents/c", MiB);
    allocateFile(root / "Docs-file", MiB);
    options.exclusions = {root / "Down", root / "Docs"};
    // "Down" also excludes "Downloads"; a file whose own path begins with an exclusion is kept.
    EXPECT_THAT(reportedPaths(), ::testing::UnorderedElementsAre("Documents/c", "Docs-file"));

    // An exclusion equal to the root leaves nothing, not even files directly in the root.
    options.exclusions = {root.path()};
    EXPECT_TRUE(reportedPaths().empty());
}

TEST_F(ClutterScannerTest, ALinkCountsItsOwnBlocksNeverItsTarget) {
    options.minimumLargeSize = MiB;
    TempDir elsewhere;
    allocateFile(elsewhere / "huge", 200 * MiB);
    // The link in the root points at a 200 MiB file in another folder. The scan measures the
    // link's own blocks, far below 1 MiB, and does not follow it.
    ASSERT_EQ(::symlink((elsewhere / "huge").c_str(), (root / "link").c_str()), 0);
    EXPECT_TRUE(reportedPaths().empty());
}

TEST_F(ClutterScannerTest, OverlappingRootsReportTheirCommonFilesOnce) {
    options.minimumLargeSize = MiB;
    allocateFile(root / "sub/big", MiB);
    // A root, a folder inside it and a folder that doesn't exist. The shared file appears once,
    // and the missing root adds nothing and does not fail the scan.
    options.roots = {root.path(), root / "sub", root / "missing"};
    EXPECT_EQ(reportedPaths(), (std::vector<std::string>{"sub/big"}));
}

// Files with several links: one in the scanned folder twice, one with its second link outside.
class LinkedClutter : public TrasherTest {
protected:
    // Three 2 MiB files in the trash fixture's work folder. cut.mkv has a second link inside the
    // scanned folder, disk.img has a second link in the test home outside it, and single.iso has
    // one link. fileSize is the allocation the checks below expect of each.
    void SetUp() override {
        TrasherTest::SetUp();
        options.roots = {work()};
        options.minimumLargeSize = MiB;
        allocateFile(work() + "/film/cut.mkv", 2 * MiB);
        link(work() + "/film/cut.mkv", work() + "/backup/cut.mkv");
        allocateFile(work() + "/disk.img", 2 * MiB);
        link(work() + "/disk.img", testHome() + "/outside/disk.img");
        allocateFile(work() + "/single.iso", 2 * MiB);
        fileSize = allocatedBytes(work() + "/single.iso");
    }

    static void link(const std::string& from, const std::string& to) {
        makeDirs(paths::parent(to));
        ASSERT_EQ(::link(from.c_str(), to.c_str()), 0) << to;
    }

    // Turns scan results into trash requests, each carrying the size the scan reported.
    static std::vector<Trasher::Item> itemsOf(const std::vector<ClutterFile>& files) {
        std::vector<Trasher::Item> items;
        for (const ClutterFile& file : files) {
            items.push_back({file.url, file.size});
        }
        return items;
    }

    ClutterOptions options;
    std::int64_t fileSize = 0;
};

TEST_F(LinkedClutter, AFileReachedByTwoPathsIsListedOnce) {
    const std::vector<ClutterFile> files = ClutterScanner::largeAndOld(options).files;
    // Three results: disk.img, single.iso and one of cut.mkv's two paths, which share an inode.
    ASSERT_EQ(files.size(), 3u);
    const auto film = std::count_if(files.begin(), files.end(), [](const ClutterFile& file) {
        return paths::lastComponent(file.url) == "cut.mkv";
    });
    EXPECT_EQ(film, 1);
    EXPECT_EQ(sum(files, [](const ClutterFile& file) { return file.size; }), 3 * fileSize);
}

TEST_F(LinkedClutter, TrashingALinkWhoseFileOtherLinksHoldFreesNothing) {
    const std::vector<ClutterFile> files = ClutterScanner::largeAndOld(options).files;
    const CleanOutcome outcome = trasher().trash(itemsOf(files), "Large & Old");
    // All three paths go to the trash, but only single.iso had no other link. So the freed bytes
    // and the single history record count its size alone.
    EXPECT_EQ(outcome.removedCount, 3);
    EXPECT_TRUE(outcome.failures.empty());
    // Only the file with one link gives its blocks back; the others are still reachable.
    EXPECT_EQ(outcome.freed, fileSize);
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].totalSize(), fileSize);

    // The last link left frees the whole file.
    const std::string lastFilm =
        present(work() + "/film/cut.mkv") ? work() + "/film/cut.mkv" : work() + "/backup/cut.mkv";
    // lastFilm is whichever cut.mkv path survived, since the scan reported only one of the two.
    EXPECT_EQ(trasher().trash({{lastFilm, fileSize}}, "Large & Old").freed, fileSize);
}

TEST_F(ClutterScannerTest, ReportsProgressEvery20000FilesAndStopsWhenCancelled) {
    // 45,000 empty files in the shared cached folder give reports after 20,000 and 40,000 files
    // and none at the end. Walking reports leave the fraction unset.
    options.roots = {folderOfEmptyFiles(45'000)};
    std::vector<ScanProgress> reports;
    ClutterScanner::largeAndOld(options, [&](const ScanProgress& p) { reports.push_back(p); });
    ASSERT_EQ(reports.size(), 2u);
    // \D+ accepts whatever non-digit separator the message puts between the thousands.
    const std::regex pattern("Looked at (20|40)\\D+000 files");
    for (const ScanProgress& report : reports) {
        EXPECT_EQ(report.fraction, std::nullopt);
        EXPECT_TRUE(std::regex_match(report.message, pattern)) << report.message;
    }

    // Cancelled at the first report: no further file is looked at, the second root included.
    std::stop_source source;
    reports.clear();
    // The stop requested inside the first callback must end the scan before any second report,
    // including over the second root.
    options.roots = {folderOfEmptyFiles(45'000), folderOfEmptyFiles(45'000)};
    ClutterScanner::largeAndOld(
        options,
        [&](const ScanProgress& p) {
            reports.push_back(p);
            source.request_stop();
        },
        source.get_token());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ClutterScannerTest, AScanCancelledBeforeItStartsFindsNothing) {
    options.minimumLargeSize = MiB;
    allocateFile(root / "a", MiB);
    std::stop_source source;
    // The stop is requested before the call, so the qualifying 1 MiB file is not reported.
    source.request_stop();
    EXPECT_TRUE(ClutterScanner::largeAndOld(options, {}, source.get_token()).files.empty());
}

} // namespace
} // namespace ferrow
