#include "platform/trash/TrashFolders.h"

#include "platform/Environment.h"
#include "support/TempDir.h"
#include "support/TrashTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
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
    EXPECT_TRUE(folders[0].topdir.empty());
}

// Each volume is set up by `prepare` inside its root; `expected` lists the Trash directories
// (relative to the root) that must be listed for it.
struct VolumeCase {
    const char* name;
    std::function<void(const std::string& root, const std::string& uid)> prepare;
    std::vector<std::string> expected;
};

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
        ScopedEnvironment scoped(withVolumes({volume.path() + "/"}));
        const auto folders = trashFolders();
        std::vector<std::string> expected = {testHome() + "/.local/share/Trash"};
        for (const std::string& relative : c.expected) {
            expected.push_back(volume.path() + relative);
        }
        EXPECT_EQ(directories(folders), expected);
        for (std::size_t i = 1; i < folders.size(); ++i) {
            EXPECT_EQ(folders[i].topdir, volume.path());
            EXPECT_EQ(folders[i].files, folders[i].directory + "/files");
            EXPECT_FALSE(folders[i].isHome);
        }
    }
}

TEST(TrashFolders, AVolumeTrashOfAnotherUserIsNotListed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to hand a folder to another user";
    }
    TempDir volume;
    const std::string own = volume / (".Trash-" + std::to_string(::getuid()));
    makeDirs(own);
    ASSERT_EQ(::chown(own.c_str(), 4242, 4242), 0);
    ScopedEnvironment scoped(withVolumes({volume.path()}));
    EXPECT_EQ(trashFolders().size(), 1u);
}

TEST(TrashFolders, OnlyItemsStrictlyInsideAFilesFolderAreHeld) {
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

    struct Case {
        std::string path;
        bool held;
    };
    const std::vector<Case> cases = {
        {trash + "/files/a.txt", true},
        {trash + "/files/folder", true},
        {trash + "/files/folder/inner/deep.txt", true},
        {trash + "/files//a.txt", true},
        {outside / "into-trash/a.txt", true}, // its parent really is the files folder
        {trash + "/files", false},
        {trash + "/files/", false},
        {trash + "/info/a.txt.trashinfo", false},
        {trash + "/files/../../../Documents/x", false},
        {testHome() + "/.local/share/Trash/files/../../../Documents/x", false},
        {trash + "/files/folder/../../../../Documents/x", false},
        {trash + "/files/out/x", false}, // the parent leads out of the Trash through a link
        {"/tmp/.Trash-notes/x", false},
        {testHome() + "/Documents/x", false},
        {"files/a.txt", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto folder = trashFolderHolding(c.path);
        EXPECT_EQ(folder.has_value(), c.held);
        if (folder) {
            EXPECT_TRUE(folder->isHome);
        }
    }
    if (madeNotes) {
        ::rmdir("/tmp/.Trash-notes");
    }
    testsupport::removeTree(trash);
}

TEST(TrashFolders, RemovingTrashInfoTouchesOnlyTheInfoOfATopLevelItem) {
    const std::string trash = testHome() + "/.local/share/Trash";
    makeDirs(trash + "/files/folder");
    writeFile(trash + "/info/a.txt.trashinfo", "[Trash Info]\n");
    writeFile(trash + "/info/folder.trashinfo", "[Trash Info]\n");
    writeFile(trash + "/info/inner.trashinfo", "[Trash Info]\n");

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
