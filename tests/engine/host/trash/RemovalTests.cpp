/*
 * Exercises Trasher::trash, adminDelete and deletePermanently. They decide which items move to the
 * Trash or are deleted from it, and which become failure lines carrying a display path, a reason,
 * a kind and the path as given. They also decide what the history then records. TrashRemoval
 * covers moving items to the Trash, and PermanentRemoval covers deleting them for good from a
 * Trash folder; both build on TrasherTest. Results are checked against the disk, the history and,
 * where shown, outside Trash tools. Permission cases chmod a folder to 0555 around the call and
 * restore 0755 afterwards, so the tree can be removed.
 */
#include "engine/host/trash/TrashTestFixture.h"
#include "host/trash/Trasher.h"
#include "platform/HomePaths.h"
#include "platform/trash/TrashFolders.h"
#include "support/DeepTree.h"
#include "support/FailurePrinting.h"
#include "support/FakeAdminBackend.h"
#include "support/ScopedMount.h"
#include "support/WithoutFileOverride.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::FakeAdminBackend;
using testsupport::makeDirs;
using testsupport::present;
using testsupport::readFile;
using testsupport::removeTree;
using testsupport::runShell;
using testsupport::TempDir;
using testsupport::testHome;
using testsupport::writeFile;
using Failures = std::vector<CleanOutcome::Failure>;

// Fixture for removals to the Trash; it adds nothing to TrasherTest.
class TrashRemoval : public testsupport::TrasherTest {};

TEST_F(TrashRemoval, SameNamesFromTwoFoldersAreTrashedRecordedAndPutBack) {
    const std::string first = work() + "/a/notes.txt";
    const std::string second = work() + "/b/notes.txt";
    writeFile(first, "first");
    writeFile(second, "second");

    // freed is the sum of the sizes given with the items that moved, 5 + 6 = 11. It is not
    // measured from the disk.
    const CleanOutcome outcome = trasher().trash({{first, 5}, {second, 6}}, "Cleanup");
    EXPECT_EQ(outcome.freed, 11);
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_TRUE(outcome.failures.empty());
    ASSERT_TRUE(outcome.recordID);

    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, *outcome.recordID);
    EXPECT_EQ(records[0].title, "Cleanup");
    ASSERT_EQ(records[0].entries.size(), 2u);
    const auto& entries = records[0].entries;
    // The entries keep the order the items were given in, and the two same-named items get
    // different Trash names.
    EXPECT_EQ(entries[0].original, first);
    EXPECT_EQ(entries[1].original, second);
    ASSERT_TRUE(entries[0].trashed && entries[1].trashed);
    EXPECT_NE(*entries[0].trashed, *entries[1].trashed);
    EXPECT_EQ(readFile(*entries[0].trashed), "first");
    EXPECT_EQ(readFile(*entries[1].trashed), "second");

    // An independent implementation of the Trash sees both with where they came from.
    const std::string listing = runShell("HOME='" + testHome() + "' XDG_DATA_HOME='" + testHome() +
                                         "/.local/share' trash-list");
    // A space before and a newline after match the original path as the listing's last column.
    EXPECT_NE(listing.find(" " + first + "\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" " + second + "\n"), std::string::npos) << listing;

    // Put Back restores both items, drops the record, and the outside listing no longer shows
    // them.
    EXPECT_EQ(trasher().putBack(*outcome.recordID), 2);
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
    EXPECT_TRUE(trasher().history().empty());
    EXPECT_EQ(runShell("HOME='" + testHome() + "' XDG_DATA_HOME='" + testHome() +
                       "/.local/share' trash-list")
                  .find(first),
              std::string::npos);
}

TEST_F(TrashRemoval, RefusedAndFailedItemsBecomeFailureLinesWhileTheRestMove) {
    writeFile(work() + "/kept.txt", "k");
    // One protected path, one missing file and one real file: only the real file moves.
    const CleanOutcome outcome = trasher().trash(
        {{"/Library", 1}, {work() + "/missing.txt", 2}, {work() + "/kept.txt", 3}}, "Cleanup");
    // Failures follow the order of the items; the path as given stays unabbreviated in the last
    // field.
    EXPECT_EQ(outcome.failures, (Failures{{"/Library", "Refused a protected location",
                                           FailureKind::refused, "/Library"},
                                          {"~/work/missing.txt", "No such file or directory",
                                           FailureKind::missing, work() + "/missing.txt"}}));
    EXPECT_EQ(outcome.removedCount, 1);
    // kept.txt holds a single byte, but freed counts the size given with it, 3.
    EXPECT_EQ(outcome.freed, 3);
    EXPECT_FALSE(present(work() + "/kept.txt"));
    ASSERT_EQ(trasher().history().size(), 1u);
    // The record holds only the item that moved.
    EXPECT_EQ(trasher().history()[0].entries.size(), 1u);
}

TEST_F(TrashRemoval, NothingMovedMeansNoRecord) {
    // The only item is refused, so nothing moves, no record id is returned and no history file
    // appears.
    const CleanOutcome outcome = trasher().trash({{"/Library", 1}}, "Cleanup");
    EXPECT_EQ(outcome.removedCount, 0);
    EXPECT_FALSE(outcome.recordID);
    EXPECT_FALSE(present(historyFile()));
}

// The reason names the folder that refused the change: the one holding the item, or the item
// itself when it is a read-only folder in a folder the user may change (moving a folder changes
// its own ".." entry).
TEST_F(TrashRemoval, AnItemTheProcessMayNotMoveNamesTheFolderThatRefused) {
    struct Case {
        const char* name;
        std::string item;
        std::string reason;
    };
    // A file inside a read-only folder is blamed on that folder; the read-only folder itself is
    // blamed on its own read-only state.
    const std::vector<Case> cases{
        {"a file in a read-only folder", work() + "/locked/item.txt",
         "Permission denied: your user may not change ~/work/locked, the folder that holds it."},
        {"the read-only folder itself", work() + "/locked",
         "Permission denied: ~/work/locked is read-only, and a folder moves only when your user "
         "may change it."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(work() + "/locked/item.txt", "x");
        ::chmod((work() + "/locked").c_str(), 0555);
        CleanOutcome outcome;
        {
            testsupport::WithoutFileOverride restricted;
            outcome = trasher().trash({{c.item, 1}}, "Cleanup");
        }
        ::chmod((work() + "/locked").c_str(), 0755);
        EXPECT_EQ(outcome.failures, (Failures{{paths::abbreviatedPath(c.item), c.reason,
                                               FailureKind::permission, c.item}}));
        // The file is still in place in both cases.
        EXPECT_TRUE(present(work() + "/locked/item.txt"));
        removeTree(work());
    }
}

// A trailing "/" or "/." names the item itself: the folder or the link goes (never what a link
// leads to), its record holds the path without the separator, and Put Back takes it home.
TEST_F(TrashRemoval, TrailingSeparatorsNameTheItemItself) {
    // The folder a link points at lives outside work(), so its content surviving shows that only
    // the link went.
    TempDir target;
    writeFile(target / "kept.txt", "behind the link");
    struct Case {
        std::string given;
        std::string item;
        bool isLink;
    };
    // "/", "/." and "/./" are stripped for a folder; "/" and "/." for a link.
    const std::vector<Case> cases{
        {work() + "/folder/", work() + "/folder", false},
        {work() + "/folder/.", work() + "/folder", false},
        {work() + "/folder/./", work() + "/folder", false},
        {work() + "/link/", work() + "/link", true},
        {work() + "/link/.", work() + "/link", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        if (c.isLink) {
            makeDirs(work());
            ASSERT_EQ(::symlink(target.path().c_str(), c.item.c_str()), 0);
        } else {
            writeFile(c.item + "/inside.txt", "inside");
        }

        // Each given form must move exactly one item with no failures.
        const CleanOutcome outcome = trasher().trash({{c.given, 7}}, "Cleanup");
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_EQ(outcome.removedCount, 1);
        EXPECT_FALSE(present(c.item));
        EXPECT_EQ(readFile(target / "kept.txt"), "behind the link");
        ASSERT_TRUE(outcome.recordID);
        const auto records = trasher().history();
        ASSERT_FALSE(records.empty());
        ASSERT_EQ(records[0].entries.size(), 1u);
        // The record holds the path without the trailing separator.
        EXPECT_EQ(records[0].entries[0].original, c.item);

        EXPECT_EQ(trasher().putBack(*outcome.recordID), 1);
        struct stat info {};
        // lstat tells whether what came back is a link, as it was before, or a folder.
        ASSERT_EQ(::lstat(c.item.c_str(), &info), 0);
        EXPECT_EQ(S_ISLNK(info.st_mode), c.isLink);
        // The restored item is removed so the next case can make it again.
        removeTree(c.item);
    }
}

// A mount point given as an item is refused before anything moves: no Trash folder is made for
// it, and no administrator prompt is shown.
TEST_F(TrashRemoval, AMountPointIsRefusedBeforeAnythingMoves) {
    makeDirs(work() + "/volume");
    // Mounts a memory file system over the folder; without privileges the test is skipped.
    auto volume = testsupport::ScopedMount::memory(work() + "/volume");
    if (!volume.mounted()) {
        GTEST_SKIP() << "mounting needs privileges";
    }
    writeFile(work() + "/volume/photo.jpg", "p");
    // With the home Trash gone, its absence at the end shows none was created for the mount point.
    removeTree(homeTrash());
    const auto admin = std::make_shared<FakeAdminBackend>();
    // Swaps in a fake administrator backend, so any attempt to prompt would be recorded in its
    // calls.
    const auto scope = testsupport::useAdminBackend(admin);

    // Tried both with and without a trailing "/".
    for (const std::string& given : {work() + "/volume", work() + "/volume/"}) {
        SCOPED_TRACE(given);
        const std::string reason = "Refused a protected location";
        const CleanOutcome moved = trasher().trash({{given, 1}}, "Cleanup");
        // The display path drops the trailing "/", while the path as given keeps it.
        EXPECT_EQ(moved.failures,
                  (Failures{{"~/work/volume", reason, FailureKind::refused, given}}));
        const CleanOutcome deleted = trasher().adminDelete({{given, 1}}, "Cleanup (system)");
        EXPECT_EQ(deleted.failures,
                  (Failures{{"~/work/volume", reason, FailureKind::refused, given}}));
    }
    // The administrator deletion refused the mount point without a single backend call.
    EXPECT_TRUE(admin->calls().empty());
    EXPECT_TRUE(present(work() + "/volume/photo.jpg"));
    EXPECT_FALSE(present(homeTrash()));
    // No per-user Trash folder was created on the mounted volume.
    EXPECT_FALSE(present(work() + "/volume/.Trash-" + std::to_string(::getuid())));
    EXPECT_FALSE(present(historyFile()));
}

// A removal that goes in part says exactly which items went (by the paths given, a trailing "/"
// kept) and, for each that stayed, its path as given and why in a kind a caller can act on:
// to the Trash and for good from it alike.
TEST_F(TrashRemoval, APartialRemovalNamesWhatWentAndWhyTheRestStayed) {
    using Remove =
        CleanOutcome (Trasher::*)(const std::vector<Trasher::Item>&, const HistoryTitle&);
    struct Case {
        const char* name;
        Remove remove;
        std::string folder; // where the items lie
    };
    // Both operations are run through the same table, via a pointer to the member function.
    const std::vector<Case> cases{
        {"to the Trash", &Trasher::trash, work()},
        {"for good from the Trash", &Trasher::deletePermanently, homeTrash() + "/files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item that goes is given with a trailing "/", so the outcome can be checked for
        // keeping the path exactly as given.
        const std::string went = c.folder + "/went/";
        const std::string locked = c.folder + "/locked/item.txt";
        const std::string missing = c.folder + "/missing.txt";
        writeFile(went + "inside.txt", "w");
        writeFile(locked, "l");
        ::chmod((c.folder + "/locked").c_str(), 0555);
        CleanOutcome outcome;
        {
            testsupport::WithoutFileOverride restricted;
            // The items are given in the order locked, went, missing, so the failures come out in
            // that order.
            outcome = (trasher().*c.remove)({{locked, 1}, {went, 2}, {missing, 4}}, "Cleanup");
        }
        ::chmod((c.folder + "/locked").c_str(), 0755);

        // removed lists the moved item's path exactly as given, trailing "/" included.
        EXPECT_EQ(outcome.removed, std::vector<std::string>{went});
        EXPECT_EQ(outcome.removedCount, 1);
        // Only the item that went is counted, so freed is its given size, 2.
        EXPECT_EQ(outcome.freed, 2);
        ASSERT_EQ(outcome.failures.size(), 2u);
        EXPECT_EQ(outcome.failures[0].given, locked);
        EXPECT_EQ(outcome.failures[0].path, paths::abbreviatedPath(locked));
        EXPECT_EQ(outcome.failures[0].kind, FailureKind::permission);
        EXPECT_EQ(outcome.failures[0].reason, "Permission denied: your user may not change " +
                                                  paths::abbreviatedPath(c.folder + "/locked") +
                                                  ", the folder that holds it.");
        EXPECT_EQ(outcome.failures[1].given, missing);
        EXPECT_EQ(outcome.failures[1].kind, FailureKind::missing);
        EXPECT_FALSE(present(went));
        EXPECT_TRUE(present(locked));
        // Both trees are cleared so the second case starts fresh.
        removeTree(homeTrash());
        removeTree(work());
    }
}

// Fixture for permanent deletion from a Trash folder; it adds nothing to TrasherTest.
class PermanentRemoval : public testsupport::TrasherTest {};

TEST_F(PermanentRemoval, OnlyItemsInsideATrashFolderAreDeleted) {
    const std::string trash = homeTrash();
    writeFile(trash + "/files/old.txt", "old");
    writeFile(trash + "/info/old.txt.trashinfo", "[Trash Info]\n");
    writeFile(trash + "/files/folder/inner/deep.txt", "deep");
    writeFile(testHome() + "/Documents/x", "precious");
    // Remembers whether this test is creating the folder under /tmp, so it removes only what it
    // made.
    const bool madeNotes = !present("/tmp/.Trash-notes");
    writeFile("/tmp/.Trash-notes/x", "notes");

    TempDir volume;
    const std::string volumeTrash = volume / (".Trash-" + std::to_string(::getuid()));
    writeFile(volumeTrash + "/files/on-volume.bin", "v");
    // Registers the temporary folder as a volume, so its per-user Trash is among the Trash
    // folders.
    const platform::ScopedEnvironment scoped(testsupport::withVolumes({volume.path()}));

    // The display path keeps the ".." segments as given, abbreviated with ~.
    const std::string climbing = "~/.local/share/Trash/files/../../../Documents/x";
    // Seven items: three inside Trash folders are deleted (old.txt, folder, on-volume.bin) and
    // four are refused. The refused ones are a home file, a ".." path climbing out of the Trash, a
    // folder that is not among the Trash folders, and the files folder itself.
    const CleanOutcome outcome = trasher().deletePermanently(
        {{trash + "/files/old.txt", 3},
         {testHome() + "/Documents/x", 8},
         {testHome() + "/.local/share/Trash/files/../../../Documents/x", 8},
         {"/tmp/.Trash-notes/x", 5},
         {trash + "/files", 1},
         {trash + "/files/folder", 4},
         {volumeTrash + "/files/on-volume.bin", 1}},
        "Emptied Trash");

    EXPECT_EQ(outcome.failures,
              (Failures{{"~/Documents/x", "Refused a protected location", FailureKind::refused,
                         testHome() + "/Documents/x"},
                        {climbing, "Refused a protected location", FailureKind::refused,
                         testHome() + "/.local/share/Trash/files/../../../Documents/x"},
                        {"/tmp/.Trash-notes/x", "Refused a protected location",
                         FailureKind::refused, "/tmp/.Trash-notes/x"},
                        {"~/.local/share/Trash/files", "Refused a protected location",
                         FailureKind::refused, trash + "/files"}}));
    EXPECT_EQ(outcome.removedCount, 3);
    // Freed is the sum of the deleted items' given sizes: 3 + 4 + 1 = 8.
    EXPECT_EQ(outcome.freed, 8);
    EXPECT_EQ(readFile(testHome() + "/Documents/x"), "precious");
    EXPECT_EQ(readFile("/tmp/.Trash-notes/x"), "notes");
    EXPECT_FALSE(present(trash + "/files/old.txt"));
    // The deleted item's ".trashinfo" goes with it.
    EXPECT_FALSE(present(trash + "/info/old.txt.trashinfo"));
    EXPECT_FALSE(present(trash + "/files/folder"));
    EXPECT_FALSE(present(volumeTrash + "/files/on-volume.bin"));

    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].title, "Emptied Trash");
    // Entries deleted for good carry no Trash location, so the record offers no Put Back.
    EXPECT_FALSE(records[0].canPutBack());
    EXPECT_EQ(records[0].entries[0],
              (CleanRecord::Entry{trash + "/files/old.txt", std::nullopt, 3}));

    // The folder under /tmp is removed only if this test created it.
    std::filesystem::remove_all("/tmp/.Trash-notes/x");
    if (madeNotes) {
        ::rmdir("/tmp/.Trash-notes");
    }
    std::filesystem::remove_all(testHome() + "/Documents");
}

// A Trash `files` folder that is a link, or a link between it and the item: nothing behind the
// link is deleted, whichever path names it.
TEST_F(PermanentRemoval, NothingBehindALinkIsDeleted) {
    const std::string files = homeTrash() + "/files";
    const std::string thesis = testHome() + "/Documents/Thesis";
    const std::string music = testHome() + "/Music";
    TempDir volume;
    const std::string volumeFiles = volume / (".Trash-" + std::to_string(::getuid()) + "/files");
    const platform::ScopedEnvironment scoped(testsupport::withVolumes({volume.path()}));
    // Makes the link's parent folder first; ASSERT inside a void lambda returns from that lambda.
    const auto link = [](const std::string& target, const std::string& at) {
        makeDirs(std::filesystem::path(at).parent_path());
        ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
    };
    // The home Trash keeps its info folder, but its files folder is a link into Documents.
    const auto linkedHomeFiles = [&] {
        makeDirs(homeTrash() + "/info");
        link(thesis, files);
    };
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string item;
        std::string kept; // what the item's path leads to
        std::string reason;
    };
    // Each case puts a link between a Trash folder and the item: at the files folder, inside it,
    // or deeper down. The second case names the item by its real path behind the link.
    const std::vector<Case> cases{
        {"the home Trash's files folder is a link", linkedHomeFiles, files + "/chapter1.odt",
         thesis + "/chapter1.odt",
         "Refused the Trash folder ~/.local/share/Trash/files: it is a link."},
        {"an item named by its real path behind that link", linkedHomeFiles,
         thesis + "/chapter2.odt", thesis + "/chapter2.odt", "Refused a protected location"},
        {"a volume Trash's files folder is a link into the home",
         [&] {
             makeDirs(volume / (".Trash-" + std::to_string(::getuid()) + "/info"));
             link(music, volumeFiles);
         },
         volumeFiles + "/song.ogg", music + "/song.ogg",
         "Refused the Trash folder " + volumeFiles + ": it is a link."},
        {"a link inside the files folder", [&] { link(music, files + "/tunes"); },
         files + "/tunes/song.ogg", music + "/song.ogg", "Refused a path that leaves its folder"},
        {"a link deeper inside the files folder",
         [&] {
             makeDirs(files + "/album");
             link(music, files + "/album/disc");
         },
         files + "/album/disc/song.ogg", music + "/song.ogg",
         "Refused a path that leaves its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The files are rewritten for each case, so every check below reflects this case alone.
        writeFile(thesis + "/chapter1.odt", "one");
        writeFile(thesis + "/chapter2.odt", "two");
        writeFile(music + "/song.ogg", "la");
        c.prepare();

        const CleanOutcome outcome = trasher().deletePermanently({{c.item, 3}}, "Emptied Trash");
        // Exactly one refused failure for the single item, carrying the case's reason.
        EXPECT_EQ(outcome.failures, (Failures{{paths::abbreviatedPath(c.item), c.reason,
                                               FailureKind::refused, c.item}}));
        EXPECT_EQ(outcome.removedCount, 0);
        EXPECT_TRUE(present(c.kept));
        EXPECT_EQ(readFile(thesis + "/chapter1.odt"), "one");
        EXPECT_EQ(readFile(thesis + "/chapter2.odt"), "two");
        EXPECT_EQ(readFile(music + "/song.ogg"), "la");
        // Nothing was deleted, so no history file appears.
        EXPECT_FALSE(present(historyFile()));

        // Both Trash folders are removed so the next case can lay its own links.
        removeTree(homeTrash());
        removeTree(volume / (".Trash-" + std::to_string(::getuid())));
    }
    removeTree(testHome() + "/Documents");
    removeTree(music);
}

// An item nested far deeper than a path can name goes within the usual limit of 1,024 open files.
TEST_F(PermanentRemoval, AFolderThousandsOfLevelsDeepIsDeleted) {
    // The Trash of a memory file system where there is one: such a tree is slow to remove from a
    // disk.
    const testsupport::OtherVolume memory;
    // The scoped environment is made only when a memory volume exists.
    std::optional<platform::ScopedEnvironment> scoped;
    std::string trash = homeTrash();
    if (memory.available()) {
        scoped.emplace(testsupport::withVolumes({memory.path()}));
        // The item then lies in that volume's per-user Trash instead of the home one.
        trash = memory.path() + "/.Trash-" + std::to_string(::getuid());
    }
    makeDirs(trash + "/info");
    // A ".trashinfo" for the tree, so its removal alongside the tree can be checked.
    writeFile(trash + "/info/deep.trashinfo", "[Trash Info]\nPath=/x/deep\n");
    makeDirs(trash + "/files");
    // 4,096 levels, while the open-file limit below is 1,024, so the deletion cannot keep one
    // descriptor open per level.
    const testsupport::DeepTree deep(trash + "/files/deep", 4096);

    const testsupport::LoweredOpenFileLimit limit(1024);
    const CleanOutcome outcome = trasher().deletePermanently({{deep.path(), 9}}, "Emptied Trash");
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_FALSE(present(deep.path()));
    EXPECT_FALSE(present(trash + "/info/deep.trashinfo"));
}

TEST_F(PermanentRemoval, AnItemTrashedByGioCanBeDeletedForGood) {
    const std::string item = work() + "/from gio.txt";
    writeFile(item, "gio");
    // An item trashed by gio with the same HOME and XDG_DATA_HOME, so it lands in the test's home
    // Trash.
    runShell("HOME='" + testHome() + "' XDG_DATA_HOME='" + testHome() +
             "/.local/share' gio trash '" + item + "'");
    // The item is expected under its own name in the first Trash folder's files folder.
    const std::string location = platform::trashFolders().front().files + "/from gio.txt";
    ASSERT_TRUE(present(location));

    const CleanOutcome outcome = trasher().deletePermanently({{location, 3}}, "Emptied Trash");
    EXPECT_EQ(outcome.removedCount, 1);
    EXPECT_FALSE(present(location));
    // Deleting it also removes the ".trashinfo" that gio wrote.
    EXPECT_FALSE(present(homeTrash() + "/info/from gio.txt.trashinfo"));
}

// "files/folder/" and "files/link/" name the items themselves; a link's target keeps its contents.
TEST_F(PermanentRemoval, TrailingSeparatorsNameTheItemItself) {
    TempDir target;
    writeFile(target / "kept.txt", "behind the link");
    const std::string files = homeTrash() + "/files";
    writeFile(files + "/folder/inner.txt", "x");
    ASSERT_EQ(::symlink(target.path().c_str(), (files + "/link").c_str()), 0);

    // One item is given with "/" and the other with "/."; both name the items themselves.
    const CleanOutcome outcome = trasher().deletePermanently(
        {{files + "/folder/", 1}, {files + "/link/.", 2}}, "Emptied Trash");
    EXPECT_TRUE(outcome.failures.empty());
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_FALSE(present(files + "/folder"));
    EXPECT_FALSE(present(files + "/link"));
    // The link's target keeps its contents, so only the link was deleted.
    EXPECT_EQ(readFile(target / "kept.txt"), "behind the link");
    const auto records = trasher().history();
    ASSERT_EQ(records.size(), 1u);
    // The record holds both paths without separators, with no Trash location and with the sizes
    // given.
    EXPECT_EQ(records[0].entries,
              (std::vector<CleanRecord::Entry>{{files + "/folder", std::nullopt, 1},
                                               {files + "/link", std::nullopt, 2}}));
}

} // namespace
} // namespace ferrow
