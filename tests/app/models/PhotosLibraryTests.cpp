// The Photos model on the engine's folder-backed library over generated images: access, the
// proposal of a scan, and deletions that move exactly the marked files to the Trash.
#include "models/AppModel.h"
#include "models/modules/PhotosModel.h"

#include "platform/Environment.h"
#include "platform/photolib/PhotoAuthorization.h"

#include "app/support/AppFixture.h"
#include "app/support/Waiting.h"
#include "support/GeneratedImages.h"
#include "support/PhotoFixtures.h"
#include "support/TempDir.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace brimvale {
namespace {

namespace fs = std::filesystem;
using ferrow::PhotoGroup;
using ferrow::platform::PhotoAuthorizationStatus;
using testsupport::waitFor;
using testsupport::waitUntil;
using namespace std::chrono_literals;

// The app is built as the fixture is constructed, so every test works on the environment's real
// pictures folder inside the fixture's home.
class PhotosLibraryTest : public testing::Test {
protected:
    // With no relative path the folder itself is returned. Otherwise the relative path, which is
    // also the photo's id, is joined to it.
    std::string pictures(const std::string& relative = {}) const {
        const std::string root = ferrow::platform::Environment::current()->picturesFolder;
        return relative.empty() ? root : root + "/" + relative;
    }

    // Each photo is a JPEG carrying an EXIF taken date, which the scan reads with the pixels.
    void writePhoto(const std::string& relative, const QImage& image, const char* taken) const {
        ferrow::testsupport::writeFile(
            pictures(relative),
            ferrow::testsupport::jpegWithExif(image, ferrow::testsupport::takenAt(taken)));
    }

    // An exact copy, a look-alike pair, a blurred shot, a sharp single and a screenshot.
    void writeLibrary() const {
        using ferrow::testsupport::generatedScene;
        // Layout: IMG_0001 and its byte copy form the duplicate set. IMG_0002 and IMG_0003 are the
        // same scene with small changes, ten seconds apart, and form the look-alike pair. IMG_0004
        // is blurred. IMG_0005 stands alone, and the file name marks the screenshot. That makes
        // seven files, matching totalCount.
        writePhoto("2023/IMG_0001.jpg", generatedScene(1, 720, 540), "2023:06:01 10:00:00");
        fs::copy_file(pictures("2023/IMG_0001.jpg"), pictures("2023/IMG_0001 copy.jpg"));
        writePhoto("2023/IMG_0002.jpg", generatedScene(2, 720, 540), "2023:06:01 11:00:00");
        writePhoto("2023/IMG_0003.jpg", generatedScene(2, 720, 540, 0.06, 0.03),
                   "2023:06:01 11:00:10");
        writePhoto("2023/IMG_0004.jpg",
                   ferrow::testsupport::gaussianBlurred(generatedScene(3, 720, 540), 5.0),
                   "2023:06:01 12:00:00");
        writePhoto("2023/IMG_0005.jpg", generatedScene(4, 720, 540), "2023:06:01 13:00:00");
        writePhoto("Screenshot from 2023-06-01 14-00-00.jpg",
                   ferrow::testsupport::generatedDocument(720, 540), "2023:06:01 14:00:00");
    }

    // Grants access as the screen's button does and waits for the scan it starts.
    void grantAndScan() {
        // Granting access on its own starts a scan, so the test waits up to 60 seconds for the
        // phase to reach done rather than calling scan().
        ASSERT_TRUE(waitFor(photos().requestAccess()));
        EXPECT_EQ(photos().authorization(), PhotoAuthorizationStatus::authorized);
        ASSERT_TRUE(waitUntil([&] { return photos().phase().isDone(); }, 60s));
    }

    PhotosModel& photos() { return app->photos(); }

    testsupport::AppFixture fixture;
    std::unique_ptr<AppModel> app = fixture.make();
};

TEST_F(PhotosLibraryTest, AScanOfTheLibraryProposesEveryPhotoOfASetButItsBest) {
    writeLibrary();
    EXPECT_EQ(photos().authorization(), PhotoAuthorizationStatus::notDetermined);
    // Access is still undetermined, so the scan future ends at once without touching the folder.
    ASSERT_TRUE(waitFor(photos().scan()));
    EXPECT_TRUE(photos().phase().isIdle()); // never asked: nothing is read

    grantAndScan();
    const auto& result = photos().result();
    EXPECT_EQ(result.totalCount, 7);
    ASSERT_EQ(result.duplicateGroups().size(), 1U);
    ASSERT_EQ(result.similarGroups().size(), 1U);
    // The proposal is every item of every set except its best. Here that is one exact copy plus
    // one look-alike, which gives 2.
    std::set<std::string> proposed;
    for (const PhotoGroup& group : result.groups) {
        for (const auto& item : group.items) {
            if (item.id != group.bestID) {
                proposed.insert(item.id);
            }
        }
    }
    EXPECT_EQ(proposed.size(), 2U);
    EXPECT_EQ(photos().selected(), proposed);
    ASSERT_EQ(result.blurry.size(), 1U);
    EXPECT_EQ(result.blurry[0].id, "2023/IMG_0004.jpg");
    ASSERT_EQ(result.screenshots.size(), 1U);
    // Reclaimable counts more than the two proposed files here, so it exceeds the selected size.
    EXPECT_GT(photos().reclaimable(), photos().selectedSize());
}

TEST_F(PhotosLibraryTest, CopiesWithTheSameDateSizeAndPixelsButOtherBytesAreNoExactCopies) {
    writePhoto("a.jpg", ferrow::testsupport::generatedScene(7, 720, 540), "2023:06:01 10:00:00");
    fs::copy_file(pictures("a.jpg"), pictures("b.jpg"));
    // One byte of the picture data differs; name, date, size and pixels stay the same.
    {
        std::fstream file(pictures("b.jpg"), std::ios::in | std::ios::out | std::ios::binary);
        // Overwrites one byte 100 bytes before the end, so b keeps a's size. Only a and c remain
        // byte-equal, and the copy set holds just those two, in id order.
        file.seekp(static_cast<std::streamoff>(fs::file_size(pictures("b.jpg")) - 100));
        file.put('\x5a');
    }
    fs::copy_file(pictures("a.jpg"), pictures("c.jpg"));
    grantAndScan();
    const auto copies = photos().result().duplicateGroups();
    ASSERT_EQ(copies.size(), 1U);
    ASSERT_EQ(copies[0].items.size(), 2U);
    EXPECT_EQ(copies[0].items[0].id, "a.jpg");
    EXPECT_EQ(copies[0].items[1].id, "c.jpg");
}

TEST_F(PhotosLibraryTest, DeletingMovesExactlyTheMarkedFilesToTheTrashAndPutBackRestoresThem) {
    writeLibrary();
    grantAndScan();
    const PhotoGroup lookAlikes = photos().result().similarGroups().front();
    // Picks whichever look-alike is not the best. Keeping it marks the best one instead, so marked
    // becomes that best, the exact copy and the screenshot.
    const std::string kept = lookAlikes.items[0].id == lookAlikes.bestID ? lookAlikes.items[1].id
                                                                         : lookAlikes.items[0].id;
    photos().setKeeper(kept, lookAlikes); // keeps the other one instead of the best
    photos().toggle("Screenshot from 2023-06-01 14-00-00.jpg");
    const std::set<std::string> marked = photos().selected();
    ASSERT_EQ(marked.size(), 3U);
    // The selected size must equal the sum of the marked files' sizes on disk, which is also what
    // the deletion reports as freed.
    const std::int64_t size = photos().selectedSize();
    std::int64_t onDisk = 0;
    for (const auto& id : marked) {
        onDisk += static_cast<std::int64_t>(fs::file_size(pictures(id)));
    }
    EXPECT_EQ(size, onDisk);

    const auto outcome = waitFor(photos().deleteSelected());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_EQ(outcome->removedCount, 3);
    EXPECT_EQ(outcome->freed, size);
    std::vector<std::string> expected;
    for (const auto& id : marked) {
        EXPECT_FALSE(fs::exists(pictures(id))) << id;
        expected.push_back(fs::path(id).filename().string());
    }
    std::ranges::sort(expected);
    // The Trash holds plain file names, so the expected list is the marked ids' file names, sorted
    // to match.
    EXPECT_EQ(fixture.home.trashContents(), expected);
    EXPECT_TRUE(fs::exists(pictures(kept)));
    // Removing one of the pair leaves a set of one, which is dropped, and the only screenshot is
    // gone as well.
    EXPECT_TRUE(photos().result().similarGroups().empty());
    EXPECT_TRUE(photos().result().screenshots.empty());

    // Recorded as every removal is, each file with its place in the Trash and its size.
    const auto history = app->engines().trash->history();
    // One deletion yields one history record, whose id is the outcome's recordID and whose entries
    // are exactly the marked absolute paths.
    ASSERT_EQ(history.size(), 1U);
    ASSERT_EQ(outcome->recordID, history.front().id);
    EXPECT_EQ(history.front().title, PhotosModel::historyTitle);
    EXPECT_EQ(history.front().totalSize(), size);
    std::set<std::string> recorded;
    for (const auto& entry : history.front().entries) {
        recorded.insert(entry.original);
        ASSERT_TRUE(entry.trashed.has_value());
        EXPECT_TRUE(fs::exists(*entry.trashed));
    }
    std::set<std::string> markedPaths;
    for (const auto& id : marked) {
        markedPaths.insert(pictures(id));
    }
    EXPECT_EQ(recorded, markedPaths);

    // So the toast offers Put Back, which brings every photo back to its place (reported by the
    // application state once the deletion has ended).
    ASSERT_TRUE(waitUntil([&] { return !app->isRemoving(); }));
    ASSERT_TRUE(app->toast() && app->toast()->offersPutBack());
    QSignalSpy phases(&photos(), &PhotosModel::phaseChanged);
    // putBack returns how many files it restored, here all three.
    EXPECT_EQ(waitFor(app->putBack(*app->toast()->recordID)), 3);
    for (const auto& id : marked) {
        EXPECT_TRUE(fs::exists(pictures(id))) << id;
    }
    EXPECT_TRUE(fixture.home.trashContents().empty());

    // The result lists them again without a scan phase, and nothing is marked by it.
    ASSERT_TRUE(waitUntil(
        [&] {
            // The restored files reappear in the result without phaseChanged firing, so the screen
            // never shows a scan.
            return !photos().result().similarGroups().empty() &&
                   !photos().result().screenshots.empty();
        },
        60s));
    EXPECT_EQ(photos().result().similarGroups().front().items.size(), 2U);
    EXPECT_TRUE(photos().selected().empty());
    EXPECT_EQ(phases.count(), 0);
    EXPECT_TRUE(photos().phase().isDone());
}

TEST_F(PhotosLibraryTest, AFileChangedAfterTheScanRefusesTheWholeDeletion) {
    writeLibrary();
    grantAndScan();
    const std::set<std::string> marked = photos().selected();
    ASSERT_EQ(marked.size(), 2U);
    // Another picture now lies under a marked name.
    const std::string replaced = *marked.begin();
    // The file is removed and rewritten with a different scene under the same name, so it no
    // longer matches what the scan saw.
    fs::remove(pictures(replaced));
    writePhoto(replaced, ferrow::testsupport::generatedScene(9, 720, 540), "2023:06:01 10:00:00");

    const auto outcome = waitFor(photos().deleteSelected());
    ASSERT_TRUE(outcome);
    // One changed file refuses the whole deletion. The single failure is filed under "Photos",
    // nothing reaches the Trash or the history, and the marks stay.
    EXPECT_EQ(outcome->removedCount, 0);
    ASSERT_EQ(outcome->failures.size(), 1U);
    EXPECT_EQ(outcome->failures[0].path, "Photos");
    EXPECT_NE(outcome->failures[0].reason.find("changed after the scan"), std::string::npos);
    for (const auto& id : marked) {
        EXPECT_TRUE(fs::exists(pictures(id))) << id;
    }
    EXPECT_TRUE(fixture.home.trashContents().empty());
    EXPECT_TRUE(app->engines().trash->history().empty());
    EXPECT_EQ(photos().selected(), marked);
}

} // namespace
} // namespace brimvale
