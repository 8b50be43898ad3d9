// Deleting photos moves them to the Trash, all or nothing, and records nothing in the history.
#include "host/photos/PhotoLibraryScanner.h"

#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "platform/photolib/FolderPhotoLibrary.h"

#include "support/TempDir.h"
#include "support/WithoutFileOverride.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

namespace ferrow {
namespace {

namespace fs = std::filesystem;
using testsupport::writeFile;

// Each test gets a fresh temporary folder whose "Pictures" subfolder is the library, holding
// one/1.jpg, two/2.jpg and three/3.jpg, with x.jpg lying beside the library as a target for
// escaping identifiers. Members initialise in declaration order, so pictures and trash already
// exist when scoped calls withLibrary, which reads the one and assigns the other.
class PhotoDeletionTest : public testing::Test {
protected:
    // Copies the current environment, points its Pictures folder at the library and derives the
    // Trash path from its data home; scoped installs the result for the whole test.
    platform::Environment withLibrary() {
        platform::Environment environment = *platform::Environment::current();
        environment.picturesFolder = pictures / "Pictures";
        trash = environment.dataHome + "/Trash";
        return environment;
    }

    // Names of the items in the home Trash's "files" and "info" folders.
    std::vector<std::string> trashed() const {
        std::vector<std::string> names;
        for (const char* part : {"/files", "/info"}) {
            if (fs::exists(trash + part)) {
                for (const auto& entry : fs::directory_iterator(trash + part)) {
                    names.push_back(entry.path().filename().string());
                }
            }
        }
        // Sorted so the comparisons do not depend on the order in which directories are iterated.
        std::sort(names.begin(), names.end());
        return names;
    }

    void SetUp() override {
        // The Trash lies under the data home, outside the temporary folder, so leftovers are
        // removed here and again in TearDown.
        fs::remove_all(trash);
        for (const char* name : {"one/1.jpg", "two/2.jpg", "three/3.jpg"}) {
            // Each photo holds its own identifier as content, so "one/1.jpg" is 9 bytes and
            // "three/3.jpg" 11, the sizes expected in the returned entries.
            writeFile(root() + "/" + name, name);
        }
        writeFile(pictures / "x.jpg", "beside the library");
    }
    void TearDown() override { fs::remove_all(trash); }

    std::string root() const { return pictures / "Pictures"; }

    testsupport::TempDir pictures;
    std::string trash;
    platform::ScopedEnvironment scoped{withLibrary()};
};

TEST_F(PhotoDeletionTest, MovesPhotosToTheTrashWithoutAHistoryRecord) {
    // "gone.jpg" does not exist and "one/1.jpg" is listed twice; only the two existing photos come
    // back, each once, trashed under their file names.
    const auto moved =
        PhotoLibraryScanner::deleteAssets({"one/1.jpg", "gone.jpg", "three/3.jpg", "one/1.jpg"});
    // What moved, as a record would hold it, for the caller to record.
    EXPECT_EQ(moved, (std::vector<CleanRecord::Entry>{
                         {root() + "/one/1.jpg", trash + "/files/1.jpg", 9},
                         {root() + "/three/3.jpg", trash + "/files/3.jpg", 11}}));
    EXPECT_FALSE(fs::exists(root() + "/one/1.jpg"));
    EXPECT_FALSE(fs::exists(root() + "/three/3.jpg"));
    EXPECT_TRUE(fs::exists(root() + "/two/2.jpg"));
    EXPECT_EQ(trashed(),
              (std::vector<std::string>{"1.jpg", "1.jpg.trashinfo", "3.jpg", "3.jpg.trashinfo"}));
    EXPECT_EQ(testsupport::readFile(trash + "/files/3.jpg"), "three/3.jpg");
    EXPECT_TRUE(Trasher::shared().history().empty());

    // Nothing left to delete: the call completes and changes nothing.
    PhotoLibraryScanner::deleteAssets({"one/1.jpg"});
    PhotoLibraryScanner::deleteAssets({});
    // Two files and their two .trashinfo entries, unchanged by the repeated and the empty call.
    EXPECT_EQ(trashed().size(), 4U);
}

TEST_F(PhotoDeletionTest, IdentifiersOutsideTheLibraryRefuseTheWholeDeletion) {
    // A parent escape, an absolute path and an escape through a subfolder each make the call
    // throw, even with valid identifiers before and after them.
    for (const char* outside : {"../x.jpg", "/etc/passwd", "one/../../x.jpg"}) {
        EXPECT_THROW(PhotoLibraryScanner::deleteAssets({"one/1.jpg", outside, "two/2.jpg"}),
                     platform::PhotoLibraryError)
            << outside;
    }
    // Nothing moved, not even one/1.jpg listed ahead of the bad identifier, and the targets
    // outside the library are untouched.
    EXPECT_TRUE(fs::exists(root() + "/one/1.jpg"));
    EXPECT_TRUE(fs::exists(root() + "/two/2.jpg"));
    EXPECT_TRUE(fs::exists(pictures / "x.jpg"));
    EXPECT_TRUE(fs::exists("/etc/passwd"));
    EXPECT_TRUE(trashed().empty());
}

TEST_F(PhotoDeletionTest, AFileThatIsNoLongerTheScannedPhotoStaysWhereItIs) {
    writeFile(root() + "/four/4.jpg", "four/4.jpg");
    // The scan records the files as they are now; the deletion below compares each requested photo
    // with that record.
    PhotoLibraryScanner().scan(PhotoScanOptions());
    // Let the coarse file-system clock move on, so that a rewrite gets a later change time.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The rewrite of one/1.jpg changes its size; that of two/2.jpg keeps the 9 bytes and differs
    // only in its later change time, which the sleep above makes visible.
    const struct {
        const char* identifier;
        const char* content; // written over the scanned file; empty: left as scanned
        bool moved;
    } cases[] = {
        {"one/1.jpg", "another, longer photo", false},
        {"two/2.jpg", "TWO/2.JPG", false}, // the same size, written later
        {"three/3.jpg", "", true},
    };
    std::vector<std::string> identifiers;
    for (const auto& c : cases) {
        if (*c.content != '\0') {
            fs::remove(root() + "/" + c.identifier);
            writeFile(root() + "/" + c.identifier, c.content);
        }
        identifiers.push_back(c.identifier);
    }
    // Never scanned: judged by its identifier alone.
    identifiers.push_back("five/5.jpg");
    writeFile(root() + "/five/5.jpg", "five/5.jpg");

    // Changed photos are left in place without an error; unscanned five/5.jpg goes, and scanned
    // four/4.jpg stays because it was not requested.
    PhotoLibraryScanner::deleteAssets(identifiers);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(root() + "/" + c.identifier), !c.moved) << c.identifier;
    }
    EXPECT_FALSE(fs::exists(root() + "/five/5.jpg"));
    EXPECT_TRUE(fs::exists(root() + "/four/4.jpg"));
    EXPECT_EQ(trashed(),
              (std::vector<std::string>{"3.jpg", "3.jpg.trashinfo", "5.jpg", "5.jpg.trashinfo"}));
}

TEST_F(PhotoDeletionTest, FailureOnTheSecondOfThreeLeavesAllThreeInPlace) {
    testsupport::WithoutFileOverride asUser;
    // A process that ignores file modes could move the photo out of the read-only folder, so the
    // failure could not be produced.
    if (!asUser.permissionsApply()) {
        GTEST_SKIP() << "file permissions do not apply to this process";
    }
    // The second photo's folder may not be changed, so it cannot move.
    ::chmod((root() + "/two").c_str(), 0555);
    try {
        PhotoLibraryScanner::deleteAssets({"one/1.jpg", "two/2.jpg", "three/3.jpg"});
        ADD_FAILURE() << "the deletion did not fail";
    } catch (const platform::PhotoLibraryError& error) {
        EXPECT_NE(error.description().find("two/2.jpg"), std::string::npos) << error.description();
    }
    ::chmod((root() + "/two").c_str(), 0755);
    // Each photo is in place with its original contents, whichever of them the call reached before
    // failing, and the Trash holds nothing.
    for (const char* name : {"one/1.jpg", "two/2.jpg", "three/3.jpg"}) {
        EXPECT_EQ(testsupport::readFile(root() + "/" + name), name);
    }
    EXPECT_TRUE(trashed().empty());
}

// Consent is kept in the application data folder, here a fresh temporary one: nothing is
// determined until requestAccess grants access, after which authorization reads authorized.
TEST(PhotoAccess, RequestGrantsAndAuthorizationReadsTheConsent) {
    testsupport::TempDir data;
    platform::Environment environment = *platform::Environment::current();
    environment.applicationDataFolder = data.path();
    const platform::ScopedEnvironment scoped(environment);
    EXPECT_EQ(PhotoLibraryScanner::authorization(),
              platform::PhotoAuthorizationStatus::notDetermined);
    EXPECT_TRUE(PhotoLibraryScanner::requestAccess());
    EXPECT_EQ(PhotoLibraryScanner::authorization(), platform::PhotoAuthorizationStatus::authorized);
    // With an answer already stored in photo-access.json, requestAccess returns it instead of
    // granting: "limited" counts as granted, "denied" does not.
    for (const auto& [text, granted] : {std::pair{R"({"access": "limited"})", true},
                                        std::pair{R"({"access": "denied"})", false}}) {
        writeFile(data / "photo-access.json", text);
        EXPECT_EQ(PhotoLibraryScanner::requestAccess(), granted) << text;
    }
}

} // namespace
} // namespace ferrow
