/*
 * Checks three file operations. renameNoReplace moves an item only into a free name. removeItem
 * deletes a tree without following links. removeItemBelow removes an item reached from a base
 * through real folders only. Each returns an error code that is empty on success and otherwise
 * compares equal to the matching std::errc. The last test removes a tree 4,096 levels deep under a
 * limit of 1,024 open files.
 */
#include "platform/fs/FileOps.h"

#include "support/DeepTree.h"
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
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;

TEST(RenameNoReplace, MovesIntoAFreeNameButNeverOverAnything) {
    TempDir dir;
    writeFile(dir / "a.txt", "a");
    writeFile(dir / "taken.txt", "taken");
    makeDirs(dir / "empty-folder");
    makeDirs(dir / "folder");

    // Plain rename(2) replaces a file or an empty folder, but here both attempts fail with
    // file_exists and leave both sides as they were.
    EXPECT_EQ(renameNoReplace(dir / "a.txt", dir / "taken.txt"), std::errc::file_exists);
    EXPECT_EQ(renameNoReplace(dir / "folder", dir / "empty-folder"), std::errc::file_exists);
    EXPECT_EQ(readFile(dir / "taken.txt"), "taken");
    EXPECT_EQ(readFile(dir / "a.txt"), "a");

    EXPECT_FALSE(renameNoReplace(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(readFile(dir / "b.txt"), "a");
    // a.txt left with the successful move, so a second move finds nothing to move.
    EXPECT_EQ(renameNoReplace(dir / "a.txt", dir / "c.txt"), std::errc::no_such_file_or_directory);
}

TEST(RemoveItem, DeletesATreeWithoutFollowingLinks) {
    TempDir dir;
    writeFile(dir / "outside/keep.txt", "keep");
    writeFile(dir / "item/a/b/c.txt", "c");
    writeFile(dir / "item/locked/d.txt", "d");
    ::symlink((dir / "outside").c_str(), (dir / "item/a/link").c_str());
    ::chmod((dir / "item/locked").c_str(), 0500);

    // The folder without write permission is still emptied and removed. The link inside goes as a
    // link, leaving the folder it points at.
    EXPECT_FALSE(removeItem(dir / "item"));
    EXPECT_FALSE(present(dir / "item"));
    EXPECT_EQ(readFile(dir / "outside/keep.txt"), "keep");

    ::symlink((dir / "outside").c_str(), (dir / "link").c_str());
    // A link given as the item is removed itself, and its target stays.
    EXPECT_FALSE(removeItem(dir / "link"));
    EXPECT_FALSE(present(dir / "link"));
    EXPECT_TRUE(present(dir / "outside/keep.txt"));

    EXPECT_EQ(removeItem(dir / "missing"), std::errc::no_such_file_or_directory);
    // A path ending in .. is refused rather than resolved to the parent folder.
    EXPECT_EQ(removeItem(dir.path() + "/.."), std::errc::invalid_argument);
}

// The folder holding the item is reached without any link below the base; the item itself may be
// a link, and goes as the link.
TEST(RemoveItemBelow, RefusesEveryLinkOnTheWayAndRemovesTheItemItself) {
    TempDir dir;
    const std::string base = dir / "base";
    writeFile(dir / "outside/keep.txt", "keep");
    writeFile(dir / "outside/inner/keep.txt", "keep");
    writeFile(base + "/folder/inner/old.txt", "old");
    writeFile(base + "/plain.txt", "plain");
    writeFile(base + "/folder/item/a/b.txt", "b");
    ::symlink((dir / "outside").c_str(), (base + "/link").c_str());
    ::symlink((dir / "outside").c_str(), (base + "/folder/deeper").c_str());
    ::symlink((dir / "outside").c_str(), (base + "/folder/item-link").c_str());
    // The base itself may be reached through a link.
    ::symlink(base.c_str(), (dir / "to-base").c_str());

    struct Case {
        std::string base;
        std::string path;
        std::errc expected; // std::errc{} for success
    };
    // The order matters: plain.txt must still exist for the not_a_directory case and is removed
    // only by the last case, through the linked base. A link anywhere between base and item gives
    // too_many_symbolic_link_levels. Components that are ., .., empty or trailing give
    // invalid_argument, as do the base itself, a path outside it and a sibling that merely shares
    // its prefix.
    const std::vector<Case> cases{
        {base, base + "/link/keep.txt", std::errc::too_many_symbolic_link_levels},
        {base, base + "/folder/deeper/inner/keep.txt", std::errc::too_many_symbolic_link_levels},
        {base, base + "/folder/deeper/inner", std::errc::too_many_symbolic_link_levels},
        {base, base + "/plain.txt/x", std::errc::not_a_directory},
        {base, base + "/folder/../link/keep.txt", std::errc::invalid_argument},
        {base, base + "/folder/./inner", std::errc::invalid_argument},
        {base, base + "//plain.txt", std::errc::invalid_argument},
        {base, base + "/folder/", std::errc::invalid_argument},
        {base, base, std::errc::invalid_argument},
        {base, dir / "outside/keep.txt", std::errc::invalid_argument},
        {base, base + "x/plain.txt", std::errc::invalid_argument},
        {base, base + "/missing/x", std::errc::no_such_file_or_directory},
        {base, base + "/folder/item-link", std::errc{}},
        {base, base + "/folder/item", std::errc{}},
        {dir / "to-base", dir / "to-base/plain.txt", std::errc{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::error_code error = removeItemBelow(c.base, c.path);
        if (c.expected == std::errc{}) {
            EXPECT_FALSE(error) << error.message();
        } else {
            EXPECT_EQ(error, c.expected) << error.message();
        }
    }
    EXPECT_EQ(readFile(dir / "outside/keep.txt"), "keep");
    EXPECT_EQ(readFile(dir / "outside/inner/keep.txt"), "keep");
    EXPECT_EQ(readFile(base + "/folder/inner/old.txt"), "old");
    // item-link went as a link and item with its whole tree, while the refused base/link stays.
    EXPECT_FALSE(present(base + "/folder/item-link"));
    EXPECT_FALSE(present(base + "/folder/item"));
    EXPECT_FALSE(present(base + "/plain.txt"));
    EXPECT_TRUE(present(base + "/link"));
}

// A folder far deeper than a path can name and than the usual limit of 1,024 open files allows
// folders to be kept open, with files beside every subfolder (some listed before it, some after).
TEST(RemoveItem, AFolderThousandsOfLevelsDeepGoesWithinTheLimitOfOpenFiles) {
    // A memory file system where there is one: such a tree is slow to remove from a disk.
    const testsupport::OtherVolume memory;
    const TempDir onDisk;
    // A memory file system is used when available, and a folder on disk otherwise.
    const std::string dir = memory.available() ? memory.path() : onDisk.path();
    struct Case {
        const char* name;
        std::function<std::error_code(const std::string&)> remove;
    };
    const std::vector<Case> cases{
        {"removeItem", [](const std::string& path) { return removeItem(path); }},
        {"removeItemBelow", [&](const std::string& path) { return removeItemBelow(dir, path); }},
    };
    // beside.txt sits next to each tree, to show that removal stays inside it.
    writeFile(dir + "/beside.txt", "beside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 4,096 levels and only 1,024 open files allowed, neither function can hold a
        // descriptor for every level on the way down.
        const testsupport::DeepTree deep(dir + "/deep", 4096);
        {
            const testsupport::LoweredOpenFileLimit limit(1024);
            const std::error_code error = c.remove(deep.path());
            EXPECT_FALSE(error) << error.message();
        }
        EXPECT_FALSE(present(deep.path()));
        EXPECT_EQ(readFile(dir + "/beside.txt"), "beside");
    }
}

} // namespace
} // namespace ferrow::platform
