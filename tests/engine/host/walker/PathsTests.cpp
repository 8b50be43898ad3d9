/*
 * Tests the url path helpers on plain strings and on a temporary folder. The helpers covered are
 * home lookup from the environment, tilde expansion, abbreviation to "~", normalisation,
 * containment, parent, last component, appending, and existence checks that follow symbolic links.
 * The first test swaps in an environment with a different home, so it also checks that expansion
 * and abbreviation read the current environment rather than a cached value.
 */
#include "host/walker/Paths.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::TempDir;

TEST(Paths, HomeComesFromTheEnvironment) {
    EXPECT_EQ(url::home(), testsupport::testHome());
    // Copies the current environment and changes only home; scoped holds that environment for the
    // rest of this test.
    platform::Environment other = *platform::Environment::current();
    other.home = "/home/alice";
    platform::ScopedEnvironment scoped(other);
    EXPECT_EQ(url::home(), "/home/alice");
    // Expansion and abbreviation both pick up the swapped-in home.
    EXPECT_EQ(url::expanding("~/Library"), "/home/alice/Library");
    EXPECT_EQ(url::abbreviatedPath("/home/alice/Documents/a.txt"), "~/Documents/a.txt");
}

TEST(Paths, Expanding) {
    const std::string home = url::home();
    EXPECT_EQ(url::expanding("~/Library"), home + "/Library");
    EXPECT_EQ(url::expanding("~/a/b/"), home + "/a/b/");
    EXPECT_EQ(url::expanding("/Library"), "/Library");
    char cwd[4096];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    // Only a leading "~/" is expanded: "~" alone and "~alice/x" are taken as relative names and
    // made absolute against the working folder. For example, /tmp as working folder gives /tmp/~.
    EXPECT_EQ(url::expanding("~"), std::string(cwd) + "/~");
    EXPECT_EQ(url::expanding("~alice/x"), std::string(cwd) + "/~alice/x");
}

struct AbbreviationCase {
    const char* path;
    const char* home;
    const char* expected;
};

// The home must match whole path components: /home/alicexyz is not under /home/alice, and /home/al
// does not match /home/alice. A trailing slash on the home is ignored, and a home of "/"
// abbreviates nothing.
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
        EXPECT_EQ(url::abbreviatedPath(c.path, c.home), c.expected);
    }
}

TEST(Paths, NormalisationAndContainment) {
    // Repeated slashes and "." parts are dropped and a trailing slash is removed except on "/"
    // itself. ".." is kept as written, since resolving it would need the file system. An empty
    // path stays empty.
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
        EXPECT_EQ(url::normalized(input), expected) << input;
    }
    // Containment also compares whole components, so /home/alicex is not inside /home/alice.
    EXPECT_TRUE(url::isSameOrInside("/home/alice", "/home/alice"));
    EXPECT_TRUE(url::isSameOrInside("/home/alice/x", "/home/alice"));
    EXPECT_FALSE(url::isSameOrInside("/home/alicex", "/home/alice"));
    EXPECT_TRUE(url::isSameOrInside("/x", "/"));
    EXPECT_FALSE(url::isStrictlyInside("/home/alice", "/home/alice"));
    // A trailing slash does not make a path strictly inside itself.
    EXPECT_FALSE(url::isStrictlyInside("/home/alice/", "/home/alice"));
    EXPECT_TRUE(url::isStrictlyInside("/home/alice/x", "/home/alice"));
    EXPECT_FALSE(url::isStrictlyInside("/", "/"));
    EXPECT_TRUE(url::isStrictlyInside("/etc", "/"));
}

TEST(Paths, Components) {
    EXPECT_EQ(url::parent("/a/b/c"), "/a/b");
    EXPECT_EQ(url::parent("/a"), "/");
    // The parent of "/" is "/" itself, so climbing by parent ends there rather than at an empty
    // string.
    EXPECT_EQ(url::parent("/"), "/");
    EXPECT_EQ(url::lastComponent("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(url::lastComponent("/"), "");
    EXPECT_EQ(url::appending("/", "etc"), "/etc");
    EXPECT_EQ(url::appending("/a", "b"), "/a/b");
    // Appending to a path that ends in "/" adds no second slash.
    EXPECT_EQ(url::appending("/a/", "b"), "/a/b");
}

// Existence and folder checks follow symbolic links: a link to a folder counts as a folder, and a
// link whose target is missing counts as not existing.
TEST(Paths, ExistenceFollowsLinks) {
    TempDir dir;
    testsupport::writeFile(dir / "file", "x");
    testsupport::makeDirs(dir / "folder");
    ASSERT_EQ(::symlink((dir / "folder").c_str(), (dir / "to-folder").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (dir / "dangling").c_str()), 0);
    EXPECT_TRUE(url::exists(dir / "file"));
    EXPECT_FALSE(url::isDirectory(dir / "file"));
    EXPECT_TRUE(url::isDirectory(dir / "folder"));
    EXPECT_TRUE(url::isDirectory(dir / "to-folder"));
    EXPECT_FALSE(url::exists(dir / "dangling"));
    EXPECT_FALSE(url::exists(dir / "missing"));
}

} // namespace
} // namespace ferrow
