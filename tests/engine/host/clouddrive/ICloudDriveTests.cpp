/*
 * Checks how ICloudDrive lists fully downloaded cloud files and evicts them, with FakeCloud as the
 * provider. downloadedFiles walks the provider from "Library/Mobile Documents" under the home. It
 * keeps current, sized, regular cloud items at or above the minimum and sorts them largest first.
 * evict asks the provider about each file and gathers the results in a CleanOutcome. The last test
 * uses the overloads without a source, where there is no provider, and checks that a real file in
 * the cloud folder is neither listed nor changed.
 */
#include "host/clouddrive/ICloudDrive.h"

#include "core/Dates.h"

#include "core/Paths.h"
#include "host/clouddrive/LocalCloudStatus.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <stop_token>

#include <sys/stat.h>

namespace ferrow {
namespace {

using Downloading = CloudItemStatus::Downloading;
using std::chrono::system_clock;
constexpr std::int64_t MiB = 1024 * 1024;

// A provider that reports a fixed folder: items in order, each package or folder entered only
// when the listing asks for it, evictions refused for chosen paths.
class FakeCloud final : public CloudStatusSource {
public:
    std::vector<CloudItem> items;
    bool available = true;
    std::map<std::string, std::string> refusals;
    std::function<void(std::size_t)> beforeItem; // told the number of the item about to come
    // Mutable so the const enumerate and evict can log what they were asked.
    mutable std::vector<std::string> roots;
    mutable std::vector<std::string> evicted;

    // Returns false without visiting anything when unavailable. For each item it calls beforeItem
    // and then keepGoing, so a stop requested at item i ends the walk before i is visited. An item
    // strictly inside any path whose visit answered Descend::no is skipped. "Album.pages.txt" is
    // not inside "Album.pages", so it is still visited.
    bool enumerate(const std::string& root, const std::function<Descend(const CloudItem&)>& visit,
                   const std::function<bool()>& keepGoing) const override {
        roots.push_back(root);
        if (!available) {
            return false;
        }
        std::vector<std::string> closed;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (beforeItem) {
                beforeItem(i);
            }
            if (!keepGoing()) {
                break;
            }
            const auto& item = items[i];
            const bool inside = std::any_of(closed.begin(), closed.end(), [&](const auto& folder) {
                return paths::isStrictlyInside(item.path, folder);
            });
            if (!inside && visit(item) == Descend::no) {
                closed.push_back(item.path);
            }
        }
        return true;
    }

    // A path in refusals returns its reason and is not logged. Any other path is logged in evicted
    // and succeeds with nullopt.
    std::optional<std::string> evict(const std::string& path) const override {
        if (const auto refusal = refusals.find(path); refusal != refusals.end()) {
            return refusal->second;
        }
        evicted.push_back(path);
        return std::nullopt;
    }
};

system_clock::time_point at(std::int64_t seconds) {
    return system_clock::time_point(std::chrono::seconds(seconds));
}

std::string inCloud(const std::string& relative) {
    return paths::appending(ICloudDrive::root(), relative);
}

// Every field is set so the file qualifies unless a test clears one. Downloading defaults to
// current, size becomes the allocated size, and isPackage is false.
CloudItem cloudFile(const std::string& relative, std::int64_t size,
                    Downloading downloading = Downloading::current) {
    CloudItemStatus status;
    status.downloading = downloading;
    status.totalAllocatedSize = size;
    status.contentModified = at(1'700'000'000);
    status.contentAccessed = at(1'710'000'000);
    status.isRegularFile = true;
    status.isCloudItem = true;
    return {inCloud(relative), status, false};
}

std::vector<std::string> pathsOf(const std::vector<ClutterFile>& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) {
        paths.push_back(file.url);
    }
    return paths;
}

TEST(ICloudDriveTest, ListsUpToDateCloudFilesOfTheMinimumSizeLargestFirst) {
    FakeCloud cloud;
    auto noAccessDate = cloudFile("Documents/no-access-date.key", 12 * MiB);
    noAccessDate.status->contentAccessed.reset();
    auto noDates = cloudFile("Documents/no-dates.bin", 11 * MiB);
    noDates.status->contentModified.reset();
    noDates.status->contentAccessed.reset();
    auto notCloud = cloudFile("Documents/local-only.bin", 80 * MiB);
    notCloud.status->isCloudItem = false;
    auto folder = cloudFile("Documents/Folder", 90 * MiB);
    folder.status->isRegularFile = false;
    auto noSize = cloudFile("Documents/no-size.bin", 0);
    noSize.status->totalAllocatedSize.reset();
    auto noStatus = cloudFile("Documents/no-status.bin", 70 * MiB);
    noStatus.status->downloading.reset();
    auto unreadable = cloudFile("Documents/unreadable.bin", 60 * MiB);
    unreadable.status.reset();
    auto package = cloudFile("Documents/Album.pages", 100 * MiB);
    package.status->isRegularFile = false;
    package.isPackage = true;
    cloud.items = {
        cloudFile("Documents/report.pdf", 50 * MiB),
        cloudFile("Documents/evicted.mov", 200 * MiB, Downloading::notDownloaded),
        cloudFile("Documents/outdated.mov", 150 * MiB, Downloading::downloaded),
        cloudFile("Documents/nine.bin", 9 * MiB),
        cloudFile("Documents/ten.bin", 10 * MiB),
        cloudFile("Documents/also-ten.bin", 10 * MiB),
        noAccessDate,
        noDates,
        notCloud,
        folder,
        cloudFile("Documents/Folder/inside.bin", 30 * MiB),
        noSize,
        noStatus,
        unreadable,
        package,
        cloudFile("Documents/Album.pages/Data/photo.jpg", 40 * MiB),
        cloudFile("Documents/Album.pages.txt", 20 * MiB),
    };

    // The 9 MiB file drops and both 10 MiB files stay, so the minimum is inclusive. Also dropped:
    // not-downloaded and merely downloaded files, local-only items, the folder and the package,
    // and items lacking a size, a download status or any status. The folder is entered, so
    // inside.bin is listed. The package is not entered, so photo.jpg is not listed.
    const auto files = ICloudDrive::downloadedFiles(cloud, 10 * MiB);
    EXPECT_EQ(cloud.roots,
              (std::vector<std::string>{testsupport::testHome() + "/Library/Mobile Documents"}));
    // Sizes run 50, 30, 20, 12, 11, 10, 10 MiB, and the two 10 MiB files keep their listing order.
    EXPECT_EQ(pathsOf(files), (std::vector<std::string>{
                                  inCloud("Documents/report.pdf"),
                                  inCloud("Documents/Folder/inside.bin"),
                                  inCloud("Documents/Album.pages.txt"),
                                  inCloud("Documents/no-access-date.key"),
                                  inCloud("Documents/no-dates.bin"),
                                  inCloud("Documents/ten.bin"),
                                  inCloud("Documents/also-ten.bin"),
                              }));
    ASSERT_EQ(files.size(), 7U);
    EXPECT_EQ(files[0], (ClutterFile{inCloud("Documents/report.pdf"), 50 * MiB, at(1'700'000'000),
                                     at(1'710'000'000)}));
    // A missing date becomes distantPast rather than dropping the file. files[3] keeps its
    // modified date, and files[4] gets distantPast for both dates.
    EXPECT_EQ(files[3].modified, at(1'700'000'000));
    EXPECT_EQ(files[3].accessed, distantPast);
    EXPECT_EQ(files[4].modified, distantPast);
    EXPECT_EQ(files[4].accessed, distantPast);
}

TEST(ICloudDriveTest, NoEnumerationMeansNoFilesAndCancellationKeepsWhatWasFound) {
    FakeCloud cloud;
    cloud.items = {cloudFile("a.bin", 20 * MiB), cloudFile("b.bin", 40 * MiB),
                   cloudFile("c.bin", 60 * MiB)};
    cloud.available = false;
    EXPECT_TRUE(ICloudDrive::downloadedFiles(cloud, 10 * MiB).empty());

    cloud.available = true;
    std::stop_source cancel;
    // Stop is requested just before the third item, so c.bin is never visited. What was found is
    // kept and sorted: b.bin at 40 MiB comes before a.bin at 20 MiB.
    cloud.beforeItem = [&](std::size_t index) {
        if (index == 2) {
            cancel.request_stop();
        }
    };
    const auto files = ICloudDrive::downloadedFiles(cloud, 10 * MiB, cancel.get_token());
    EXPECT_EQ(pathsOf(files), (std::vector<std::string>{inCloud("b.bin"), inCloud("a.bin")}));
}

TEST(ICloudDriveTest, EvictionCountsWhatWentAndNamesWhatStayed) {
    FakeCloud cloud;
    const ClutterFile first{inCloud("Documents/first.mov"), 30 * MiB, at(0), at(0)};
    const ClutterFile second{inCloud("Documents/second.mov"), 20 * MiB, at(0), at(0)};
    const ClutterFile third{inCloud("Documents/third.mov"), 10 * MiB, at(0), at(0)};
    // The refused file becomes a failure of kind other, with the provider's reason and "~" for the
    // home.
    cloud.refusals[second.url] = "The file is being uploaded.";

    const auto outcome = ICloudDrive::evict(cloud, {first, second, third});
    // The first and third files go, freeing 30 + 10 = 40 MiB. Eviction leaves no record, so
    // recordID stays empty.
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.freed, 40 * MiB);
    EXPECT_EQ(outcome.failures,
              (std::vector<CleanOutcome::Failure>{
                  {"~/Library/Mobile Documents/Documents/second.mov", "The file is being uploaded.",
                   FailureKind::other, second.url}}));
    EXPECT_EQ(outcome.removed, (std::vector<std::string>{first.url, third.url}));
    EXPECT_EQ(outcome.recordID, std::nullopt);
    EXPECT_EQ(cloud.evicted, (std::vector<std::string>{first.url, third.url}));

    const auto nothing = ICloudDrive::evict(cloud, {});
    EXPECT_EQ(nothing.freed, 0);
    EXPECT_EQ(nothing.removedCount, 0);
    EXPECT_TRUE(nothing.failures.empty());
}

TEST(ICloudDriveTest, WithoutAProviderNothingIsListedAndNoLocalFileChanges) {
    // Without a source there is no provider. With no cloud folder either, nothing is listed.
    EXPECT_TRUE(ICloudDrive::downloadedFiles(0).empty()); // no cloud folder at all

    const std::string file = inCloud("Documents/large.mov");
    testsupport::writeFileOfSize(file, 12 * MiB);
    testsupport::writeFileOfSize(inCloud("Documents/Album.pages/Data/photo.jpg"), 1024);
    testsupport::setTimes(file, at(1'650'000'000));
    const std::string before = testsupport::readFile(file);

    // A real 12 MiB file and a package now sit in the cloud folder, yet neither minimum lists
    // anything.
    EXPECT_TRUE(ICloudDrive::downloadedFiles(10 * MiB).empty());
    EXPECT_TRUE(ICloudDrive::downloadedFiles(0).empty());
    // Without a provider, each file fails with noProviderReason and nothing is freed.
    const auto outcome = ICloudDrive::evict({{file, 12 * MiB, at(1'650'000'000), at(0)}});
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_EQ(outcome.freed, 0);
    ASSERT_EQ(outcome.failures.size(), 1U);
    EXPECT_EQ(outcome.failures[0].path, "~/Library/Mobile Documents/Documents/large.mov");
    EXPECT_EQ(outcome.failures[0].reason, LocalCloudStatus::noProviderReason);
    // Content, modification time and allocation are unchanged. st_blocks counts 512-byte units, so
    // at least 12 MiB is still on disk.
    EXPECT_EQ(testsupport::readFile(file), before);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1'650'000'000);
    EXPECT_GE(info.st_blocks * 512, 12 * MiB);
    // The files sit under the shared test home, so they are removed for later tests.
    testsupport::removeTree(testsupport::testHome() + "/Library");
}

} // namespace
} // namespace ferrow
