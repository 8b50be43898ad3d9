/*
 * Tests how Trash folders are found, checked and recognised. trashFolders lists the home Trash,
 * then each volume Trash that passes the ownership, sticky-bit and no-link rules. trashHolding and
 * trashFolderHolding decide whether a path lies strictly inside a files folder. trashFolderFault
 * names which folder of a Trash is refused and why, and removeTrashInfo deletes the info of a
 * top-level item. Volume cases build a scratch folder and hand it to withVolumes inside a
 * ScopedEnvironment, so trashFolders treats it as a mounted volume. Tests that write into the home
 * Trash remove it at the end.
 */
#include "platform/trash/TrashFolders.h"

#include "platform/Environment.h"
#include "support/TempDir.h"
#include "support/TrashTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

using testsupport::makeDirs;
using testsupport::present;
using testsupport::TempDir;
using testsupport::testHome;
using testsupport::withVolumes;
using testsupport::writeFile;

// Reduces the folders to their directory paths, so a whole listing can be compared at once and a
// failure prints every entry.
std::vector<std::string> directories(const std::vector<TrashFolder>& folders) {
    std::vector<std::string> result;
    for (const TrashFolder& folder : folders) {
        result.push_back(folder.directory);
    }
    return result;
}

TEST(TrashFolders, HomeTrashComesFirstEvenBeforeItExists) {
    const auto folders = trashFolders();
    ASSERT_FALSE(folders.empty());
    const std::string home = testHome() + "/.local/share/Trash";
    EXPECT_EQ(folders[0].directory, home);
    EXPECT_EQ(folders[0].files, home + "/files");
    EXPECT_EQ(folders[0].info, home + "/info");
    EXPECT_TRUE(folders[0].isHome);
    // Only volume Trashes have a top folder; an empty topdir marks the home Trash, whose recorded
    // paths are absolute.
    EXPECT_TRUE(folders[0].topdir.empty());
}

// Each volume is set up by `prepare` inside its root; `expected` lists the Trash directories
// (relative to the root) that must be listed for it.
struct VolumeCase {
    const char* name;
    std::function<void(const std::string& root, const std::string& uid)> prepare;
    std::vector<std::string> expected;
};

// Each case expects the home Trash followed by the listed volume directories, in order. An empty
// list means the volume's Trash must be skipped.
TEST(TrashFolders, VolumeTrashesAreListedOnlyWhenTheyAreTheUsersOwn) {
    const std::string uid = std::to_string(::getuid());
    const std::vector<VolumeCase> cases = {
        {"no Trash at all", [](const std::string&, const std::string&) {}, {}},
        {"own .Trash-uid",
         [](const std::string& root, const std::string& id) { makeDirs(root + "/.Trash-" + id); },
         {"/.Trash-" + uid}},
        {"sticky shared .Trash with the user's folder",
         [](const std::string& root, const std::string& id) {
             makeDirs(root + "/.Trash/" + id);
             ::chmod((root + "/.Trash").c_str(), 01777);
         },
         {"/.Trash/" + uid}},
        {"both kinds, shared first",
         [](const std::string& root, const std::string& id) {
             makeDirs(root + "/.Trash/" + id);
             ::chmod((root + "/.Trash").c_str(), 01777);
             makeDirs(root + "/.Trash-" + id);
         },
         {"/.Trash/" + uid, "/.Trash-" + uid}},
        {"shared .Trash without the sticky bit",
         [](const std::string& root, const std::string& id) {
             makeDirs(root + "/.Trash/" + id);
             ::chmod((root + "/.Trash").c_str(), 0777);
         },
         {}},
        {"shared .Trash that is a link to a sticky folder",
         [](const std::string& root, const std::string& id) {
             makeDirs(root + "/elsewhere/" + id);
             ::chmod((root + "/elsewhere").c_str(), 01777);
             ::symlink((root + "/elsewhere").c_str(), (root + "/.Trash").c_str());
         },
         {}},
        {".Trash-uid that is a link",
         [](const std::string& root, const std::string& id) {
             makeDirs(root + "/elsewhere");
             ::symlink((root + "/elsewhere").c_str(), (root + "/.Trash-" + id).c_str());
         },
         {}},
        {".Trash-uid that is a file",
         [](const std::string& root, const std::string& id) {
             writeFile(root + "/.Trash-" + id, "x");
         },
         {}},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir volume;
        c.prepare(volume.path(), uid);
        // The volume is given with a trailing slash, yet the expected topdir and directories have
        // none, so the listing must normalise that slash.
        ScopedEnvironment scoped(withVolumes({volume.path() + "/"}));
        const auto folders = trashFolders();
        std::vector<std::string> expected = {testHome() + "/.local/share/Trash"};
        for (const std::string& relative : c.expected) {
            expected.push_back(volume.path() + relative);
        }
        EXPECT_EQ(directories(folders), expected);
        for (std::size_t i = 1; i < folders.size(); ++i) {
            // Each volume Trash records the volume's top folder, since its info files hold paths
            // relative to it.
            EXPECT_EQ(folders[i].topdir, volume.path());
            EXPECT_EQ(folders[i].files, folders[i].directory + "/files");
            EXPECT_FALSE(folders[i].isHome);
        }
    }
}

TEST(TrashFolders, AVolumeTrashOfAnotherUserIsNotListed) {
    // Only root can give a folder to another owner, so the test skips for other users.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to hand a folder to another user";
    }
    TempDir volume;
    const std::string own = volume / (".Trash-" + std::to_string(::getuid()));
    makeDirs(own);
    // The .Trash-uid name matches the user, but its owner is now someone else, so only the home
    // Trash may be listed.
    ASSERT_EQ(::chown(own.c_str(), 4242, 4242), 0);
    ScopedEnvironment scoped(withVolumes({volume.path()}));
    EXPECT_EQ(trashFolders().size(), 1u);
}

TEST(TrashFolders, OnlyItemsStrictlyInsideAFilesFolderWithoutALinkOnTheWayAreHeld) {
    using Kind = TrashHolding::Kind;
    const std::string trash = testHome() + "/.local/share/Trash";
    makeDirs(trash + "/files/folder/inner");
    makeDirs(trash + "/info");
    makeDirs(testHome() + "/Documents");
    // A folder whose name merely looks like a Trash folder.
    const bool madeNotes = !present("/tmp/.Trash-notes");
    makeDirs("/tmp/.Trash-notes");
    TempDir outside;
    ::symlink((trash + "/files").c_str(), (outside / "into-trash").c_str());
    ::symlink(outside.path().c_str(), (trash + "/files/out").c_str());
    ::symlink(outside.path().c_str(), (trash + "/files/folder/deeper").c_str());

    struct Case {
        std::string path;
        Kind kind;
        std::string below;
    };
    const std::vector<Case> cases = {
        {trash + "/files/a.txt", Kind::held, "a.txt"},
        {trash + "/files/folder", Kind::held, "folder"},
        {trash + "/files/folder/inner/deep.txt", Kind::held, "folder/inner/deep.txt"},
        {trash + "/files//a.txt", Kind::held, "a.txt"},
        {trash + "/files/./folder/inner", Kind::held, "folder/inner"},
        // The item itself may be a link.
        {trash + "/files/out", Kind::held, "out"},
        {trash + "/files/missing/x", Kind::held, "missing/x"},
        // The Trash reached through a link is no Trash path.
        {outside / "into-trash/a.txt", Kind::outside, ""},
        {trash + "/files/out/x", Kind::linkOnTheWay, "out/x"},
        {trash + "/files/folder/deeper/x", Kind::linkOnTheWay, "folder/deeper/x"},
        {trash + "/files", Kind::outside, ""},
        {trash + "/files/", Kind::outside, ""},
        {trash + "/info/a.txt.trashinfo", Kind::outside, ""},
        {trash + "/files/../../../Documents/x", Kind::outside, ""},
        {trash + "/files/folder/../../../../Documents/x", Kind::outside, ""},
        {"/tmp/.Trash-notes/x", Kind::outside, ""},
        {testHome() + "/Documents/x", Kind::outside, ""},
        {"files/a.txt", Kind::outside, ""},
        {"", Kind::outside, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TrashHolding holding = trashHolding(c.path);
        EXPECT_EQ(holding.kind, c.kind);
        EXPECT_EQ(holding.below, c.below);
        EXPECT_EQ(trashFolderHolding(c.path).has_value(), c.kind == Kind::held);
        // Held and linkOnTheWay results both carry the Trash folder they were measured against,
        // here the home one.
        if (c.kind != Kind::outside) {
            EXPECT_TRUE(holding.folder.isHome);
        }
    }
    if (madeNotes) {
        ::rmdir("/tmp/.Trash-notes");
    }
    testsupport::removeTree(trash);
}

// The one check every use of a Trash folder makes, and what it makes of a path into that folder.
TEST(TrashFolders, AFolderOfTheTrashThatIsALinkNoFolderOrNotTheUsersIsRefused) {
    using Kind = TrashFolderFault::Kind;
    const std::string trash = testHome() + "/.local/share/Trash";
    const uid_t uid = ::getuid();
    TempDir elsewhere;
    makeDirs(elsewhere / "files");
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::optional<Kind> fault;
        // path in the fault must equal this, so the report names the exact folder refused, not
        // only the Trash.
        std::string at; // the folder at fault
        uid_t uid;
    };
    const std::vector<Case> cases = {
        {"a Trash not made yet", [] {}, std::nullopt, "", uid},
        {"a Trash of the user's", [&] { makeDirs(trash + "/files"); }, std::nullopt, "", uid},
        {"a linked directory",
         [&] {
             makeDirs(testHome() + "/.local/share");
             ::symlink(elsewhere.path().c_str(), trash.c_str());
         },
         Kind::link, trash, uid},
        {"a linked files folder",
         [&] {
             makeDirs(trash + "/info");
             ::symlink((elsewhere / "files").c_str(), (trash + "/files").c_str());
         },
         Kind::link, trash + "/files", uid},
        {"an info folder that is a file",
         [&] {
             makeDirs(trash + "/files");
             writeFile(trash + "/info", "x");
         },
         Kind::notFolder, trash + "/info", uid},
        {"a Trash of another user", [&] { makeDirs(trash + "/files"); }, Kind::notOwned, trash,
         uid + 4242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const auto fault = trashFolderFault(trashFolders().front(), c.uid);
        EXPECT_EQ(fault ? std::optional(fault->kind) : std::nullopt, c.fault);
        if (fault) {
            EXPECT_EQ(fault->path, c.at);
        }
        // trashHolding checks for the real user, so it is only compared in cases whose uid is the
        // user's own.
        if (c.uid == uid) {
            const TrashHolding holding = trashHolding(trash + "/files/a.txt");
            EXPECT_EQ(holding.kind,
                      c.fault ? TrashHolding::Kind::folderRefused : TrashHolding::Kind::held);
        }
        ::unlink(trash.c_str());
        // unlink removes the home Trash when it is itself a link, leaving elsewhere's files in
        // place; removeTree then clears a real folder.
        testsupport::removeTree(trash);
    }
}

TEST(TrashFolders, RemovingTrashInfoTouchesOnlyTheInfoOfATopLevelItem) {
    const std::string trash = testHome() + "/.local/share/Trash";
    makeDirs(trash + "/files/folder");
    writeFile(trash + "/info/a.txt.trashinfo", "[Trash Info]\n");
    writeFile(trash + "/info/folder.trashinfo", "[Trash Info]\n");
    writeFile(trash + "/info/inner.trashinfo", "[Trash Info]\n");

    // The first call names a top-level item, so only its info goes. The nested item and the path
    // outside any Trash must leave every info file in place, including inner.trashinfo and
    // folder.trashinfo.
    removeTrashInfo(trash + "/files/a.txt");
    removeTrashInfo(trash + "/files/folder/inner");
    removeTrashInfo(testHome() + "/elsewhere/folder");

    EXPECT_FALSE(present(trash + "/info/a.txt.trashinfo"));
    EXPECT_TRUE(present(trash + "/info/inner.trashinfo"));
    EXPECT_TRUE(present(trash + "/info/folder.trashinfo"));
    testsupport::removeTree(trash);
}

} // namespace
} // namespace ferrow::platform
