#include "platform/trash/FileOps.h"

#include "support/TempDir.h"
#include "support/TrashTestSupport.h"

#include <gtest/gtest.h>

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

    EXPECT_EQ(renameNoReplace(dir / "a.txt", dir / "taken.txt"), std::errc::file_exists);
    EXPECT_EQ(renameNoReplace(dir / "folder", dir / "empty-folder"), std::errc::file_exists);
    EXPECT_EQ(readFile(dir / "taken.txt"), "taken");
    EXPECT_EQ(readFile(dir / "a.txt"), "a");

    EXPECT_FALSE(renameNoReplace(dir / "a.txt", dir / "b.txt"));
    EXPECT_EQ(readFile(dir / "b.txt"), "a");
    EXPECT_EQ(renameNoReplace(dir / "a.txt", dir / "c.txt"), std::errc::no_such_file_or_directory);
}

TEST(RemoveItem, DeletesATreeWithoutFollowingLinks) {
    TempDir dir;
    writeFile(dir / "outside/keep.txt", "keep");
    writeFile(dir / "item/a/b/c.txt", "c");
    writeFile(dir / "item/locked/d.txt", "d");
    ::symlink((dir / "outside").c_str(), (dir / "item/a/link").c_str());
    ::chmod((dir / "item/locked").c_str(), 0500);

    EXPECT_FALSE(removeItem(dir / "item"));
    EXPECT_FALSE(present(dir / "item"));
    EXPECT_EQ(readFile(dir / "outside/keep.txt"), "keep");

    ::symlink((dir / "outside").c_str(), (dir / "link").c_str());
    EXPECT_FALSE(removeItem(dir / "link"));
    EXPECT_FALSE(present(dir / "link"));
    EXPECT_TRUE(present(dir / "outside/keep.txt"));

    EXPECT_EQ(removeItem(dir / "missing"), std::errc::no_such_file_or_directory);
    EXPECT_EQ(removeItem(dir.path() + "/.."), std::errc::invalid_argument);
}

} // namespace
} // namespace ferrow::platform
