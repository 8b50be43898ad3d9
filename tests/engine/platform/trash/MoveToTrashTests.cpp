/*
 * Tests moving items into the Trash kept under the test home, along with the naming and
 * percent-encoding helpers that the move uses. Each fixture test writes items under the home's
 * work folder and calls moveToTrash. It then checks the returned location, info file and deletion
 * date, and reads the results back through readTrashInfo, trashFolders, trashFolderHolding or
 * outside commands run against the same home. TearDown deletes the home Trash and the work folder
 * after every fixture test, so numbered names such as report.2.pdf depend only on what that test
 * created. The TrashNames tests call trashName, percentEncoded and percentDecoded directly.
 */
#include "platform/trash/MoveToTrash.h"
#include "platform/trash/TrashInfo.h"

#include "core/Text.h"
#include "platform/Environment.h"
#include "platform/trash/TrashFolders.h"
#include "support/TempDir.h"
#include "support/TrashTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

using testsupport::makeDirs;
using testsupport::present;
using testsupport::readFile;
using testsupport::removeTree;
using testsupport::runShell;
using testsupport::TempDir;
using testsupport::testHome;
using testsupport::withVolumes;
using testsupport::writeFile;

// The home Trash inside the test home. It is the directory that trashFolders().front() is expected
// to name in these tests.
std::string homeTrash() {
    return testHome() + "/.local/share/Trash";
}

// Runs a command line with HOME and XDG_DATA_HOME pointing at the test home.
std::string runInTestHome(const std::string& commandLine) {
    // Setting both variables makes an outside command use the same home Trash that moveToTrash
    // writes to, so its view can be compared with ours.
    return runShell("HOME='" + testHome() + "' XDG_DATA_HOME='" + testHome() + "/.local/share' " +
                    commandLine);
}

class MoveToTrash : public ::testing::Test {
protected:
    // Removing both trees keeps names from one test out of the next; otherwise a leftover
    // report.pdf would push the next move to a numbered name.
    void TearDown() override {
        removeTree(homeTrash());
        removeTree(testHome() + "/work");
    }
};

TEST_F(MoveToTrash, SameNamesFromTwoFoldersLandApartAndTrashListShowsTheirOrigins) {
    // The name mixes a space, a literal '%' and non-ASCII bytes, so both the numbered variant and
    // the recorded path are checked with characters that need care.
    const std::string name = "notes 100% \xC3\xA9t\xC3\xA9.txt";
    const std::string first = testHome() + "/work/a/" + name;
    const std::string second = testHome() + "/work/b/" + name;
    writeFile(first, "first");
    writeFile(second, "second");

    std::error_code error;
    const auto one = moveToTrash(first, error);
    ASSERT_TRUE(one) << error.message();
    const auto two = moveToTrash(second, error);
    ASSERT_TRUE(two) << error.message();

    EXPECT_EQ(one->location, homeTrash() + "/files/" + name);
    // The first item took the plain name, so the second gets its number inserted before the last
    // extension rather than appended after it.
    EXPECT_EQ(two->location, homeTrash() + "/files/notes 100% \xC3\xA9t\xC3\xA9.2.txt");
    EXPECT_EQ(readFile(one->location), "first");
    EXPECT_EQ(readFile(two->location), "second");
    EXPECT_EQ(two->infoFile, homeTrash() + "/info/notes 100% \xC3\xA9t\xC3\xA9.2.txt.trashinfo");
    EXPECT_FALSE(present(first));
    EXPECT_FALSE(present(second));

    // The outside listing reads the info files on its own, so finding each full original path
    // between a space and a newline shows that both paths were encoded in a form it decodes.
    const std::string listing = runInTestHome("trash-list");
    EXPECT_NE(listing.find(" " + first + "\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" " + second + "\n"), std::string::npos) << listing;
}

TEST_F(MoveToTrash, InfoFileHoldsTheEncodedPathAndLocalDeletionDate) {
    // The deletion date is written in local time, so the zone is pinned to UTC and the caller's
    // setting is saved for restoring.
    const char* oldZone = std::getenv("TZ");
    const std::string savedZone = oldZone ? oldZone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    Environment environment = *Environment::current();
    // A copy of the current environment with a fixed clock makes the deletion date predictable;
    // the scoped object keeps it in force for the rest of the test.
    environment.now = [] { return std::chrono::system_clock::from_time_t(1709647629); };
    ScopedEnvironment scoped(environment);

    const std::string item = testHome() + "/work/a b/line\nbreak#?.txt";
    writeFile(item, "x");
    std::error_code error;
    const auto trashed = moveToTrash(item, error);
    // The zone is restored before the first ASSERT, because a failing ASSERT returns from the test
    // at once and would leave TZ set to UTC for later tests.
    if (oldZone) {
        ::setenv("TZ", savedZone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
    ASSERT_TRUE(trashed) << error.message();
    // The space becomes %20, the newline %0A, '#' %23 and '?' %3F, while '/' and plain letters
    // stay as they are.
    EXPECT_EQ(readFile(trashed->infoFile),
              "[Trash Info]\nPath=" + testHome() +
                  "/work/a%20b/line%0Abreak%23%3F.txt\nDeletionDate=2024-03-05T14:07:09\n");
    EXPECT_EQ(trashed->deletionDate, "2024-03-05T14:07:09");
    // Read back as written, the path decoded.
    const auto recorded = readTrashInfo(trashFolders().front(), "line\nbreak#?.txt");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->original, item);
    EXPECT_EQ(recorded->deletionDate, "2024-03-05T14:07:09");
    // An item with no info file yields an empty result rather than an error.
    EXPECT_FALSE(readTrashInfo(trashFolders().front(), "no such item"));
    struct stat info {};
    ASSERT_EQ(::stat(trashed->infoFile.c_str(), &info), 0);
    // The info file must be readable by its owner alone: the permission bits are exactly 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(MoveToTrash, LinksAndFoldersMoveAsTheyAre) {
    TempDir outside;
    writeFile(outside / "target.txt", "kept");
    const std::string link = testHome() + "/work/link";
    const std::string dangling = testHome() + "/work/dangling";
    makeDirs(testHome() + "/work");
    ASSERT_EQ(::symlink((outside / "target.txt").c_str(), link.c_str()), 0);
    // A dangling link has no target to stat, so moving it shows that the move never needs to
    // follow the link.
    ASSERT_EQ(::symlink("/nonexistent/brimvale", dangling.c_str()), 0);
    writeFile(testHome() + "/work/folder/inside/file.txt", "inside");

    for (const std::string& item : {link, dangling, testHome() + "/work/folder"}) {
        SCOPED_TRACE(item);
        std::error_code error;
        const auto trashed = moveToTrash(item, error);
        ASSERT_TRUE(trashed) << error.message();
        EXPECT_FALSE(present(item));
        EXPECT_TRUE(present(trashed->location));
    }
    struct stat info {};
    // lstat looks at the trashed entry itself: it must still be a link, and the untouched target
    // shows that only the link moved.
    ASSERT_EQ(::lstat((homeTrash() + "/files/link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readFile(outside / "target.txt"), "kept");
    EXPECT_EQ(readFile(homeTrash() + "/files/folder/inside/file.txt"), "inside");
}

TEST_F(MoveToTrash, AnOrphanInTheTrashIsNeverReplaced) {
    // A file in files/ with no matching info is still a taken name, so the new item must not
    // overwrite it.
    writeFile(homeTrash() + "/files/report.pdf", "orphan without info");
    writeFile(testHome() + "/work/report.pdf", "new");
    std::error_code error;
    const auto trashed = moveToTrash(testHome() + "/work/report.pdf", error);
    ASSERT_TRUE(trashed) << error.message();
    // The orphan keeps report.pdf, so the first free numbered variant, report.2.pdf, is used; no
    // info file is made for the orphan's name.
    EXPECT_EQ(trashed->location, homeTrash() + "/files/report.2.pdf");
    EXPECT_EQ(readFile(homeTrash() + "/files/report.pdf"), "orphan without info");
    EXPECT_FALSE(present(homeTrash() + "/info/report.pdf.trashinfo"));
}

// Each case breaks the Trash or the item in its own way; the item must stay where it was and
// nothing may be left in the Trash.
TEST_F(MoveToTrash, FailuresLeaveTheItemInPlaceAndReportTheError) {
    // prepare damages the item or the home Trash before the move, and expected is the error code
    // moveToTrash must report.
    struct Case {
        const char* name;
        std::function<void(const std::string& item, const std::string& elsewhere)> prepare;
        std::errc expected;
    };
    const std::vector<Case> cases = {
        {"missing item",
         [](const std::string& item, const std::string&) { ::unlink(item.c_str()); },
         std::errc::no_such_file_or_directory},
        {"info folder is a link",
         [](const std::string&, const std::string& elsewhere) {
             makeDirs(homeTrash() + "/files");
             ::symlink(elsewhere.c_str(), (homeTrash() + "/info").c_str());
         },
         std::errc::too_many_symbolic_link_levels},
        {"files folder is a file",
         [](const std::string&, const std::string&) { writeFile(homeTrash() + "/files", "x"); },
         std::errc::not_a_directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir elsewhere;
        const std::string item = testHome() + "/work/item.txt";
        writeFile(item, "data");
        c.prepare(item, elsewhere.path());
        // Read after prepare, because the missing-item case deletes the item; the move must leave
        // presence exactly as it found it.
        const bool existed = present(item);

        std::error_code error;
        EXPECT_FALSE(moveToTrash(item, error));
        EXPECT_EQ(error, c.expected) << error.message();
        EXPECT_EQ(present(item), existed);
        EXPECT_FALSE(present(homeTrash() + "/files/item.txt"));
        EXPECT_FALSE(present(homeTrash() + "/info/item.txt.trashinfo"));
        // With info linked to elsewhere, the info file must not be written through the link.
        EXPECT_FALSE(present(elsewhere / "item.txt.trashinfo"));
        // Each case starts from no home Trash, so one case's damage cannot cause the next case's
        // error.
        removeTree(homeTrash());
    }

    std::error_code error;
    // A relative path is refused with invalid_argument before any Trash folder is used.
    EXPECT_FALSE(moveToTrash("relative/item.txt", error));
    EXPECT_EQ(error, std::errc::invalid_argument);
}

TEST_F(MoveToTrash, ItemsTrashedByGioAreInOurTrash) {
    const std::string item = testHome() + "/work/from gio.txt";
    writeFile(item, "gio");
    // An outside command puts the item into the home Trash; our functions must then find it there
    // like one of our own.
    runInTestHome("gio trash '" + item + "'");
    ASSERT_FALSE(present(item));

    const std::string location = trashFolders().front().files + "/from gio.txt";
    EXPECT_EQ(readFile(location), "gio");
    // trashFolderHolding recognises the file as being in the home Trash and returns that folder,
    // whose info directory holds the outside command's info file.
    const auto holder = trashFolderHolding(location);
    ASSERT_TRUE(holder);
    EXPECT_TRUE(holder->isHome);
    EXPECT_TRUE(present(holder->info + "/from gio.txt.trashinfo"));
}

TEST_F(MoveToTrash, AnItemOnAnotherVolumeGoesToThatVolumesTrash) {
    const std::string uid = std::to_string(::getuid());
    struct Case {
        const char* name;
        bool sharedTrash;
        std::string expectedDirectory;
    };
    const std::vector<Case> cases = {
        {"own Trash folder created on demand", false, "/.Trash-" + uid},
        {"shared sticky Trash", true, "/.Trash/" + uid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::OtherVolume volume;
        // Without a second file system the item would stay on the home volume, so the case cannot
        // be shown and is skipped.
        if (!volume.available()) {
            GTEST_SKIP() << "no second file system to stand in for a volume";
        }
        if (c.sharedTrash) {
            // Only a shared .Trash with mode 01777 (sticky and world-writable) is used. Then the
            // item goes to its per-user subfolder instead of a new .Trash-uid.
            makeDirs(volume.path() + "/.Trash");
            ::chmod((volume.path() + "/.Trash").c_str(), 01777);
        }
        ScopedEnvironment scoped(withVolumes({volume.path()}));
        const std::string item = volume.path() + "/photos/a b.jpg";
        writeFile(item, "jpeg");

        std::error_code error;
        const auto trashed = moveToTrash(item, error);
        ASSERT_TRUE(trashed) << error.message();
        const std::string directory = volume.path() + c.expectedDirectory;
        EXPECT_EQ(trashed->location, directory + "/files/a b.jpg");
        // On another volume Path is recorded relative to the volume's top folder, with no leading
        // slash, and is still percent-encoded.
        EXPECT_NE(readFile(trashed->infoFile).find("\nPath=photos/a%20b.jpg\n"), std::string::npos);
        struct stat info {};
        ASSERT_EQ(::lstat(directory.c_str(), &info), 0);
        // Whichever kind was used, the user's own Trash directory on the volume must be private to
        // them, mode 0700.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        const auto folders = trashFolders();
        // The home Trash comes first, and the volume Trash that moveToTrash just created or used
        // is second.
        ASSERT_EQ(folders.size(), 2u);
        EXPECT_EQ(folders[1].directory, directory);
        EXPECT_TRUE(trashFolderHolding(trashed->location));
        // The path relative to the volume is read back against its top folder.
        const auto recorded = readTrashInfo(folders[1], "a b.jpg");
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded->original, item);
    }
}

TEST(TrashNames, NumberedVariantsKeepTheExtensionAndFitAFileName) {
    struct Case {
        std::string name;
        int attempt;
        std::string expected;
    };
    // Names are cut so the info file name, 10 bytes longer for ".trashinfo", fits 255 bytes. For
    // example, 241 'a' plus ".txt" gives 245 bytes, and 245 + 10 = 255. With ".2" inserted, the
    // stem shrinks to 239 to keep the same length.
    const std::string longStem(300, 'a');
    const std::vector<Case> cases = {
        {"report.pdf", 1, "report.pdf"},
        {"report.pdf", 2, "report.2.pdf"},
        {"archive.tar.gz", 3, "archive.tar.3.gz"},
        {".bashrc", 2, ".bashrc.2"},
        {"Makefile", 12, "Makefile.12"},
        {longStem + ".txt", 1, std::string(241, 'a') + ".txt"},
        {longStem + ".txt", 2, std::string(239, 'a') + ".2.txt"},
    };
    for (const Case& c : cases) {
        // The name is cut to 20 bytes in the trace, because the long cases would fill the failure
        // message.
        SCOPED_TRACE(c.name.substr(0, 20) + " " + std::to_string(c.attempt));
        EXPECT_EQ(trashName(c.name, c.attempt), c.expected);
    }
    // A long name of two-byte letters is never cut inside a letter.
    std::string accents;
    for (int i = 0; i < 200; ++i) {
        accents += "\xC3\xA9";
    }
    const std::string cut = trashName(accents, 1);
    // 200 copies of a two-byte sequence make 400 bytes, which must be cut to at most 245. An even
    // length shows the cut fell between sequences, not inside one.
    EXPECT_LE(cut.size() + 10, 255u);
    EXPECT_EQ(cut.size() % 2, 0u);
}

TEST(TrashNames, PathsArePercentEncodedByteForByte) {
    EXPECT_EQ(percentEncoded("/home/al/a-b_c.d~e"), "/home/al/a-b_c.d~e");
    EXPECT_EQ(percentEncoded("/x/100% sure?#&=+"), "/x/100%25%20sure%3F%23%26%3D%2B");
    // Every byte outside the unreserved set is written as '%' and two uppercase hex digits, one
    // byte at a time, with no attention to character boundaries.
    EXPECT_EQ(percentEncoded("/\xC3\xA9\xFF\n"), "/%C3%A9%FF%0A");
    for (const std::string path : {"/x/100% sure?#&=+", "/\xC3\xA9\xFF\n%"}) {
        EXPECT_EQ(percentDecoded(percentEncoded(path)), path);
    }
    // Lowercase hex digits are accepted when decoding, and an encoded slash decodes to a real '/'.
    EXPECT_EQ(percentDecoded("/a%2fb%2F"), "/a/b/");
    // A "%" without two hexadecimal digits after it is no escape.
    EXPECT_EQ(percentDecoded("/100%/x%zz%4"), "/100%/x%zz%4");
}

} // namespace
} // namespace ferrow::platform
