/*
 * Tests for TrashBin: listing and measuring Trash folders (contents, summary), emptying them
 * (empty), and the history record that emptying leaves through Trasher. Each test builds home or
 * volume Trash folders on disk, sometimes under a ScopedEnvironment that adds volumes or changes
 * the uid, then checks TrashBin's answers against allocatedBytes and against the history before
 * and after. Refusal cases (links, another user's folder, an unremovable item) check that contents
 * and summary give nullopt or skip the folder, that empty throws EmptyError, and that nothing
 * behind a link is touched. The home Trash is removed around each test, but the history persists
 * across tests, so tests compare it with a copy taken beforehand rather than expecting fixed
 * counts.
 */
#include "host/trashbin/TrashBin.h"

#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "support/DeepTree.h"
#include "support/TempDir.h"
#include "support/TrashTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace testsupport;

// Read from the current environment on every call, so under a ScopedEnvironment it follows that
// environment's dataHome.
std::string homeTrash() {
    return platform::Environment::current()->dataHome + "/Trash";
}

// Puts a file into a Trash folder the way a file manager leaves it: the item in "files", its
// description in "info".
std::string putInTrash(const std::string& trash, const std::string& name, std::int64_t size) {
    // The returned path is the one contents() lists and history entries name as original.
    const std::string item = trash + "/files/" + name;
    writeFileOfSize(item, size);
    writeFile(trash + "/info/" + name + ".trashinfo",
              "[Trash Info]\nPath=/somewhere/" + name + "\nDeletionDate=2024-05-01T10:00:00\n");
    return item;
}

// Tests read the front of this list as the newest record.
std::vector<CleanRecord> history() {
    return Trasher::shared().history();
}

// Every test starts and ends with an empty, missing home Trash.
class TrashBinTest : public ::testing::Test {
protected:
    void SetUp() override { removeTree(homeTrash()); }
    void TearDown() override { removeTree(homeTrash()); }
};

// One kind of Trash that must count as empty: its folders may be missing, present and empty, or
// hold only bookkeeping files.
struct QuietTrash {
    const char* name;
    std::vector<std::string> bookkeeping; // names left out of the count
    bool createFolders;
    friend std::ostream& operator<<(std::ostream& out, const QuietTrash& trash) {
        return out << trash.name;
    }
};

class TrashBinEmpty : public TrashBinTest, public ::testing::WithParamInterface<QuietTrash> {};

// The front id staying the same shows that emptying added no record at the head of the history, on
// top of the unchanged size.
TEST_P(TrashBinEmpty, MeasuresZeroAndEmptiesToNothingWithoutARecord) {
    const QuietTrash& trash = GetParam();
    if (trash.createFolders) {
        makeDirs(homeTrash() + "/files");
        makeDirs(homeTrash() + "/info");
    }
    for (const std::string& name : trash.bookkeeping) {
        // 6148 bytes each, so a zero summary proves these names are skipped rather than merely
        // small.
        writeFileOfSize(homeTrash() + "/files/" + name, 6148);
    }
    const auto before = history();

    const auto summary = TrashBin::summary();
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(*summary, (TrashBin::Summary{.size = 0, .count = 0}));
    EXPECT_TRUE(summary->isEmpty());

    const CleanOutcome outcome = TrashBin::empty();
    EXPECT_EQ(outcome.freed, 0);
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(outcome.recordID.has_value());
    EXPECT_EQ(history().size(), before.size());
    if (!before.empty()) {
        EXPECT_EQ(history().front().id, before.front().id);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TrashBinEmpty,
    ::testing::Values(QuietTrash{"NeverUsed", {}, false}, QuietTrash{"Emptied", {}, true},
                      QuietTrash{"OnlyBookkeeping", {".DS_Store", ".localized"}, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Sizes run from 100 to 7,093 bytes; the expected total sums allocated blocks, not byte lengths,
// because that is what summary and freed report.
TEST_F(TrashBinTest, AFolderOfAThousandFilesIsOneItemWithTheSizeOfThemAll) {
    const std::string folder = homeTrash() + "/files/build";
    std::int64_t expected = 0;
    for (int i = 0; i < 1000; ++i) {
        const std::string file = folder + "/f" + std::to_string(i);
        writeFileOfSize(file, 100 + i * 7);
        expected += allocatedBytes(file);
    }
    // The description lacks a DeletionDate, and the folder is still counted as one item.
    writeFile(homeTrash() + "/info/build.trashinfo", "[Trash Info]\nPath=/x/build\n");
    ASSERT_GT(expected, 0);

    // Only the top-level folder is listed; its thousand files are inside that one item.
    EXPECT_THAT(TrashBin::contents(), ::testing::Optional(ElementsAre(folder)));
    EXPECT_EQ(TrashBin::summary(), (TrashBin::Summary{.size = expected, .count = 1}));

    const CleanOutcome outcome = TrashBin::empty();
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.freed, expected);
    EXPECT_FALSE(present(folder));
    EXPECT_FALSE(present(homeTrash() + "/info/build.trashinfo"));
    ASSERT_FALSE(history().empty());
    // Emptying deletes rather than moves, so the entry's original is the path inside the Trash and
    // it has no trashed location.
    EXPECT_THAT(history().front().entries,
                ElementsAre(CleanRecord::Entry{
                    .original = folder, .trashed = std::nullopt, .size = expected}));
}

// An item nested far deeper than a path can name: every file in it is counted, and emptying
// removes it within the usual limit of 1,024 open files.
TEST_F(TrashBinTest, AFolderThousandsOfLevelsDeepIsMeasuredWholeAndEmptied) {
    // The Trash of a memory file system where there is one: such a tree is slow to remove from a
    // disk.
    const OtherVolume memory;
    // Holds the environment that adds the memory volume; it stays in force until the end of the
    // test.
    std::optional<platform::ScopedEnvironment> scoped;
    std::string trash = homeTrash();
    if (memory.available()) {
        scoped.emplace(withVolumes({memory.path()}));
        // A volume's Trash is named .Trash- followed by the uid, at the volume's top.
        trash = memory.path() + "/.Trash-" + std::to_string(platform::Environment::current()->uid);
    }
    makeDirs(trash + "/files");
    writeFile(trash + "/info/deep.trashinfo", "[Trash Info]\nPath=/x/deep\n");
    // 4,096 levels, too deep for one path to reach the innermost file.
    const DeepTree deep(trash + "/files/deep", 4096);
    ASSERT_GT(deep.allocated(), 0);

    EXPECT_EQ(TrashBin::summary(), (TrashBin::Summary{.size = deep.allocated(), .count = 1}));

    // Lowered only around emptying; measuring above ran with the normal limit.
    const LoweredOpenFileLimit limit(1024);
    const CleanOutcome outcome = TrashBin::empty();
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_EQ(outcome.freed, deep.allocated());
    EXPECT_FALSE(present(deep.path()));
    EXPECT_FALSE(present(trash + "/info/deep.trashinfo"));
}

TEST_F(TrashBinTest, ASecondVolumesTrashIsCountedEmptiedAndRecordedWithoutTrashLocations) {
    TempDir volume;
    const std::string uid = std::to_string(platform::Environment::current()->uid);
    const std::string volumeTrash = volume.path() + "/.Trash-" + uid;
    const std::string onHome = putInTrash(homeTrash(), "notes.txt", 5000);
    const std::string onVolume = putInTrash(volumeTrash, "movie.mkv", 70000);
    // A bookkeeping name on the volume: it is removed with the rest but neither counted nor
    // recorded, so the totals stay at 2 items.
    const std::string marker = putInTrash(volumeTrash, ".DS_Store", 10);
    const std::string outside = volume / "kept.txt";
    writeFile(outside, "not in the Trash");
    const std::int64_t homeSize = allocatedBytes(onHome);
    const std::int64_t volumeSize = allocatedBytes(onVolume);

    platform::ScopedEnvironment scoped(withVolumes({volume.path()}));
    // Home Trash items come before those of volumes.
    EXPECT_THAT(TrashBin::contents(), ::testing::Optional(ElementsAre(onHome, onVolume)));
    EXPECT_EQ(TrashBin::summary(), (TrashBin::Summary{.size = homeSize + volumeSize, .count = 2}));

    const CleanOutcome outcome = TrashBin::empty();
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_EQ(outcome.freed, homeSize + volumeSize);
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_FALSE(present(onHome));
    EXPECT_FALSE(present(onVolume));
    EXPECT_FALSE(present(marker));
    EXPECT_FALSE(present(volumeTrash + "/info/movie.mkv.trashinfo"));
    EXPECT_TRUE(present(outside));

    const auto records = history();
    ASSERT_FALSE(records.empty());
    const CleanRecord& newest = records.front();
    EXPECT_EQ(outcome.recordID, newest.id);
    EXPECT_EQ(newest.title, "Emptied Trash");
    // No entry has a trashed location, so the record offers no put-back.
    EXPECT_FALSE(newest.canPutBack());
    EXPECT_THAT(
        newest.entries,
        ElementsAre(
            CleanRecord::Entry{.original = onHome, .trashed = std::nullopt, .size = homeSize},
            CleanRecord::Entry{.original = onVolume, .trashed = std::nullopt, .size = volumeSize}));
    EXPECT_EQ(TrashBin::summary(), (TrashBin::Summary{.size = 0, .count = 0}));
}

// A symbolic link in files counts as one small item of its own size; the tree it points to is
// neither measured nor deleted.
TEST_F(TrashBinTest, LinksInsideTheTrashAreRemovedNeverFollowed) {
    TempDir elsewhere;
    const std::string precious = elsewhere / "photos/holiday.jpg";
    writeFileOfSize(precious, 20000);
    makeDirs(homeTrash() + "/files");
    const std::string link = homeTrash() + "/files/photos";
    ASSERT_EQ(::symlink((elsewhere / "photos").c_str(), link.c_str()), 0);

    const auto summary = TrashBin::summary();
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->count, 1);
    // Less than the target file alone, showing the link was not followed for size.
    EXPECT_LT(summary->size, allocatedBytes(precious));

    const CleanOutcome outcome = TrashBin::empty();
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_FALSE(present(link));
    EXPECT_TRUE(present(precious));
}

struct LinkedPart {
    const char* name;
    const char* part; // "" for the Trash directory itself
    friend std::ostream& operator<<(std::ostream& out, const LinkedPart& linked) {
        return out << linked.name;
    }
};

class TrashBinLinkedFolder : public TrashBinTest,
                             public ::testing::WithParamInterface<LinkedPart> {};

// Each case replaces one part of the home Trash with a link and expects refusal before anything is
// removed.
TEST_P(TrashBinLinkedFolder, IsRefusedAndNothingBehindItIsRemoved) {
    // What lies behind the link looks like a Trash, with a description named like the one
    // emptying would remove for the home Trash's own item.
    TempDir elsewhere;
    const std::string precious = elsewhere / "files/precious.doc";
    writeFileOfSize(precious, 3000);
    const std::vector<std::string> descriptions{elsewhere / "info/precious.doc.trashinfo",
                                                elsewhere / "ordinary.txt.trashinfo"};
    for (const std::string& description : descriptions) {
        writeFile(description, "[Trash Info]\n");
    }
    const std::string ordinary = putInTrash(homeTrash(), "ordinary.txt", 100);

    const std::string part = GetParam().part;
    // For "files" the link leads to a folder holding precious.doc; otherwise it leads to the whole
    // elsewhere folder, whose info holds precious.doc.trashinfo and whose top holds
    // ordinary.txt.trashinfo, the description emptying would remove for the home Trash's own item.
    const std::string linked = part.empty() ? homeTrash() : homeTrash() + "/" + part;
    const std::string target = part == "files" ? elsewhere / "files" : elsewhere.path();
    // Removes the real folder so the link can take its name; for the directory and files cases
    // this also removes ordinary.
    removeTree(linked);
    ASSERT_EQ(::symlink(target.c_str(), linked.c_str()), 0);
    const auto before = history();

    EXPECT_EQ(TrashBin::contents(), std::nullopt);
    EXPECT_EQ(TrashBin::summary(), std::nullopt);
    try {
        (void)TrashBin::empty(); // throws
        ADD_FAILURE() << "emptying through a link succeeded";
    } catch (const TrashBin::EmptyError& error) {
        EXPECT_EQ(error.kind(), TrashBin::EmptyError::Kind::failed);
        EXPECT_THAT(error.description(), HasSubstr("is a link"));
    }
    EXPECT_TRUE(present(precious));
    for (const std::string& description : descriptions) {
        EXPECT_TRUE(present(description)) << description;
    }
    // Only when info is the link does ordinary still sit in a real files folder, so only then does
    // its survival show nothing was removed.
    if (part == "info") {
        EXPECT_TRUE(present(ordinary));
    }
    EXPECT_EQ(history().size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(Parts, TrashBinLinkedFolder,
                         ::testing::Values(LinkedPart{"TrashDirectory", ""},
                                           LinkedPart{"FilesFolder", "files"},
                                           LinkedPart{"InfoFolder", "info"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Unlike a home Trash, a volume Trash that is a link is skipped rather than refused: emptying
// succeeds with the home item alone.
TEST_F(TrashBinTest, AVolumeTrashThatIsALinkIsNeitherCountedNorEmptied) {
    TempDir volume;
    TempDir elsewhere;
    const std::string uid = std::to_string(platform::Environment::current()->uid);
    const std::string precious = elsewhere / "files/precious.doc";
    writeFileOfSize(precious, 3000);
    ASSERT_EQ(::symlink(elsewhere.path().c_str(), (volume / (".Trash-" + uid)).c_str()), 0);
    const std::string onHome = putInTrash(homeTrash(), "notes.txt", 100);

    platform::ScopedEnvironment scoped(withVolumes({volume.path()}));
    EXPECT_THAT(TrashBin::contents(), ::testing::Optional(ElementsAre(onHome)));
    const CleanOutcome outcome = TrashBin::empty();
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_FALSE(present(onHome));
    EXPECT_TRUE(present(precious));
}

// The files link points at a real folder of the test home, so following it would delete user
// files.
TEST_F(TrashBinTest, AVolumeTrashWhoseFilesFolderLinksIntoTheHomeIsRefused) {
    TempDir volume;
    const std::string uid = std::to_string(platform::Environment::current()->uid);
    const std::string home = platform::Environment::current()->home;
    const std::string precious = home + "/Pictures/beach.jpg";
    writeFileOfSize(precious, 3000);
    makeDirs(volume / (".Trash-" + uid + "/info"));
    ASSERT_EQ(
        ::symlink((home + "/Pictures").c_str(), (volume / (".Trash-" + uid + "/files")).c_str()),
        0);
    const std::string onHome = putInTrash(homeTrash(), "notes.txt", 100);

    platform::ScopedEnvironment scoped(withVolumes({volume.path()}));
    // The refused volume is left out of the listing and the size, yet emptying throws.
    EXPECT_THAT(TrashBin::contents(), ::testing::Optional(ElementsAre(onHome)));
    EXPECT_EQ(TrashBin::summary(), (TrashBin::Summary{.size = allocatedBytes(onHome), .count = 1}));
    try {
        (void)TrashBin::empty(); // throws
        ADD_FAILURE() << "emptied a Trash whose files folder is a link";
    } catch (const TrashBin::EmptyError& error) {
        EXPECT_THAT(error.description(), HasSubstr("/files: it is a link"));
    }
    EXPECT_TRUE(present(precious));
    // The home item also remains, so the refusal comes before any removal.
    EXPECT_TRUE(present(onHome));
    // Pictures lives in the test home, not a TempDir, so it is removed by hand.
    removeTree(home + "/Pictures");
}

TEST_F(TrashBinTest, ATrashFolderOfAnotherUserIsRefused) {
    const std::string item = putInTrash(homeTrash(), "report.pdf", 100);
    platform::Environment other = *platform::Environment::current();
    // Shifting the uid makes the home Trash owned by someone other than the environment's user;
    // dataHome stays the same folder.
    other.uid += 4242;
    platform::ScopedEnvironment scoped(other);
    const auto before = history();

    EXPECT_EQ(TrashBin::summary(), std::nullopt);
    try {
        (void)TrashBin::empty(); // throws
        ADD_FAILURE() << "emptied a Trash folder of another user";
    } catch (const TrashBin::EmptyError& error) {
        EXPECT_THAT(error.description(), HasSubstr("does not belong to you"));
    }
    EXPECT_TRUE(present(item));
    EXPECT_EQ(history().size(), before.size());
}

// Makes the item impossible to remove for this process: the immutable flag when running with the
// right to set it, else a Trash "files" folder that may not be changed (then nothing in it can
// go). Undone by `undo`; nothing when neither works here.
struct Unremovable {
    std::function<void()> undo;
    bool onlyTheItem; // whether the other items of the Trash may still go
};
// Removing an entry needs write permission on its folder, so a read-only files folder stops every
// item; root is not held back by permissions, so it uses the immutable flag instead, which needs
// both the privilege and file-system support.
std::optional<Unremovable> makeUnremovable(const std::string& item) {
    if (::geteuid() != 0) {
        const std::string files = homeTrash() + "/files";
        if (::chmod(files.c_str(), 0555) != 0) {
            return std::nullopt;
        }
        return Unremovable{[files] { ::chmod(files.c_str(), 0755); }, false};
    }
    const auto setFlags = [item](bool immutable) {
        const int fd = ::open(item.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Only the immutable bit changes; the item's other flags are written back as read.
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    };
    if (!setFlags(true)) {
        return std::nullopt;
    }
    // The undo captures setFlags by value, and with it its own copy of the item path.
    return Unremovable{[setFlags] { setFlags(false); }, true};
}

// Emptying that fails part-way still counts and records what went, then reports the failure.
TEST_F(TrashBinTest, AnItemThatCannotBeRemovedFailsAfterWhatWentIsCountedAndRecorded) {
    const std::string stuck = putInTrash(homeTrash(), "stuck.bin", 4000);
    const std::string went = putInTrash(homeTrash(), "went.bin", 9000);
    const std::int64_t wentSize = allocatedBytes(went);
    const auto before = history();
    // Returns nullopt when neither method works here, and the test is skipped.
    const auto unremovable = makeUnremovable(stuck);
    if (!unremovable) {
        GTEST_SKIP() << "cannot make a file unremovable here";
    }
    std::optional<CleanOutcome> removed;
    try {
        (void)TrashBin::empty(); // throws
        ADD_FAILURE() << "emptying reported success";
    } catch (const TrashBin::EmptyError& error) {
        EXPECT_EQ(error.kind(), TrashBin::EmptyError::Kind::failed);
        EXPECT_THAT(error.description(), HasSubstr("Could not remove"));
        EXPECT_THAT(error.description(), HasSubstr("stuck.bin"));
        // The exception carries the outcome of what did go before the failure.
        removed = error.removed();
    }
    // Undone before any ASSERT can end the test early, so TearDown can still delete the Trash.
    unremovable->undo();
    EXPECT_TRUE(present(stuck));
    EXPECT_TRUE(present(homeTrash() + "/info/stuck.bin.trashinfo"));
    ASSERT_TRUE(removed);
    // The failure is reported by the exception, not listed in the outcome's failures.
    EXPECT_TRUE(removed->failures.empty());
    // With the whole folder read-only nothing goes, so no record may appear either.
    if (!unremovable->onlyTheItem) {
        EXPECT_EQ(removed->removedCount, 0);
        EXPECT_EQ(history().size(), before.size());
        return;
    }
    EXPECT_FALSE(present(went));
    EXPECT_FALSE(present(homeTrash() + "/info/went.bin.trashinfo"));
    EXPECT_EQ(removed->removedCount, 1);
    EXPECT_EQ(removed->freed, wentSize);
    const auto records = history();
    ASSERT_EQ(records.size(), before.size() + 1);
    EXPECT_EQ(records[0].id, removed->recordID);
    EXPECT_EQ(records[0].title, "Emptied Trash");
    EXPECT_EQ(records[0].entries,
              (std::vector<CleanRecord::Entry>{{went, std::nullopt, wentSize}}));
}

TEST_F(TrashBinTest, AStoppedEmptyingRemovesNothingMoreAndCountsWhatWent) {
    const std::string item = putInTrash(homeTrash(), "a.txt", 100);
    std::stop_source source;
    // Stop is requested before the call, so emptying stops before removing the item and returns an
    // outcome instead of throwing.
    source.request_stop();
    const CleanOutcome outcome = TrashBin::empty(source.get_token());
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_TRUE(present(item));
}

// Checks the texts shown to the user: notAllowed has a fixed message, failed passes its text
// through unchanged even when empty, and what() gives the same text.
TEST(TrashBinEmptyError, DescriptionsAreTheTextsShown) {
    EXPECT_EQ(TrashBin::EmptyError::notAllowed().description(),
              "Brimvale isn't allowed to control the file manager. Turn it on in Settings ▸ "
              "Privacy & Security ▸ Automation.");
    EXPECT_EQ(TrashBin::EmptyError::failed("Disk is busy").description(), "Disk is busy");
    EXPECT_EQ(TrashBin::EmptyError::failed("").description(), "");
    EXPECT_STREQ(TrashBin::EmptyError::failed("Disk is busy").what(), "Disk is busy");
}

} // namespace
} // namespace ferrow
