/*
 * Tests the path helpers: home and "~/" expansion taken from the Environment, abbreviation back to
 * "~", lexical normalisation and containment, component helpers, and existence checks that follow
 * symbolic links.
 */
#include "core/Paths.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::TempDir;

TEST(Paths, HomeComesFromTheEnvironment) {
    // Without a scope, home is the test environment's home.
    EXPECT_EQ(paths::home(), testsupport::testHome());
    platform::Environment other = *platform::Environment::current();
    other.home = "/home/alice";
    platform::ScopedEnvironment scoped(other);
    EXPECT_EQ(paths::home(), "/home/alice");
    EXPECT_EQ(paths::expanding("~/Library"), "/home/alice/Library");
    EXPECT_EQ(paths::abbreviatedPath("/home/alice/Documents/a.txt"), "~/Documents/a.txt");
}

TEST(Paths, Expanding) {
    const std::string home = paths::home();
    EXPECT_EQ(paths::expanding("~/Library"), home + "/Library");
    EXPECT_EQ(paths::expanding("~/a/b/"), home + "/a/b/");
    EXPECT_EQ(paths::expanding("/Library"), "/Library");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // Only a "~/" prefix expands. A bare "~" and "~name/x" are taken as relative names and made
    // absolute against the working directory.
    EXPECT_EQ(paths::expanding("~"), std::string(cwd) + "/~");
    EXPECT_EQ(paths::expanding("~alice/x"), std::string(cwd) + "/~alice/x");
}

struct AbbreviationCase {
    const char* path;
    const char* home;
    const char* expected;
};

// A prefix counts only if it ends at a component boundary, so a longer sibling name or a shorter
// home is left alone. A trailing slash on home is ignored, and "/" as home never abbreviates.
TEST(Paths, AbbreviationComparesWholeComponents) {
    const AbbreviationCase cases[] = {
        {"/home/alice", "/home/alice", "~"},
        {"/home/alice/", "/home/alice", "~/"},
        {"/home/alice/Documents/x.txt", "/home/alice", "~/Documents/x.txt"},
        {"/home/alice/Documents/x.txt", "/home/alice/", "~/Documents/x.txt"},
        {"/home/alicexyz/file", "/home/alice", "/home/alicexyz/file"},
        {"/home/al", "/home/alice", "/home/al"},
        {"/home/alice", "/home/al", "/home/alice"},
        {"/Library", "/home/alice", "/Library"},
        {"/etc/passwd", "/", "/etc/passwd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " with home " + c.home);
        EXPECT_EQ(paths::abbreviatedPath(c.path, c.home), c.expected);
    }
}

TEST(Paths, NormalisationAndContainment) {
    // Purely lexical: repeated slashes collapse, "." and trailing slashes vanish, ".." stays
    // because no links are resolved. Root stays "/", relative paths stay relative, and empty stays
    // empty.
    const std::pair<const char*, const char*> normal[] = {
        {"/", "/"},
        {"//", "/"},
        {"/a//b///c/", "/a/b/c"},
        {"/a/./b/.", "/a/b"},
        {"/a/../b", "/a/../b"},
        {"a//b/", "a/b"},
        {"", ""},
    };
    for (const auto& [input, expected] : normal) {
        EXPECT_EQ(paths::normalized(input), expected) << input;
    }
    // Containment compares whole components. The strict form excludes the path itself, even
    // written with a trailing slash, so "/" is not strictly inside "/" while "/etc" is.
    EXPECT_TRUE(paths::isSameOrInside("/home/alice", "/home/alice"));
    EXPECT_TRUE(paths::isSameOrInside("/home/alice/x", "/home/alice"));
    EXPECT_FALSE(paths::isSameOrInside("/home/alicex", "/home/alice"));
    EXPECT_TRUE(paths::isSameOrInside("/x", "/"));
    EXPECT_FALSE(paths::isStrictlyInside("/home/alice", "/home/alice"));
    EXPECT_FALSE(paths::isStrictlyInside("/home/alice/", "/home/alice"));
    EXPECT_TRUE(paths::isStrictlyInside("/home/alice/x", "/home/alice"));
    EXPECT_FALSE(paths::isStrictlyInside("/", "/"));
    EXPECT_TRUE(paths::isStrictlyInside("/etc", "/"));
}

TEST(Paths, Components) {
    // "/" is its own parent and has an empty last component. appending never doubles a slash.
    EXPECT_EQ(paths::parent("/a/b/c"), "/a/b");
    EXPECT_EQ(paths::parent("/a"), "/");
    EXPECT_EQ(paths::parent("/"), "/");
    EXPECT_EQ(paths::lastComponent("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(paths::lastComponent("/"), "");
    EXPECT_EQ(paths::appending("/", "etc"), "/etc");
    EXPECT_EQ(paths::appending("/a", "b"), "/a/b");
    EXPECT_EQ(paths::appending("/a/", "b"), "/a/b");
}

TEST(Paths, ExistenceFollowsLinks) {
    TempDir dir;
    testsupport::writeFile(dir / "file", "x");
    testsupport::makeDirs(dir / "folder");
    ASSERT_EQ(::symlink((dir / "folder").c_str(), (dir / "to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (dir / "dangling").c_str()), 0);
    // Both checks follow links: a link to a folder is a directory, and a dangling link counts as
    // not existing.
    EXPECT_TRUE(paths::exists(dir / "file"));
    EXPECT_FALSE(paths::isDirectory(dir / "file"));
    EXPECT_TRUE(paths::isDirectory(dir / "folder"));
    EXPECT_TRUE(paths::isDirectory(dir / "to-folder"));
    EXPECT_FALSE(paths::exists(dir / "dangling"));
    EXPECT_FALSE(paths::exists(dir / "missing"));
}

} // namespace
} // namespace ferrow
