/*
 * Tests listFolder by path and by open descriptor. It gives every entry except "." and "..",
 * including hidden files and dangling links, or an errc saying why the folder cannot be read, with
 * no names.
 */
#include "platform/fs/FolderListing.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::platform {
namespace {

// Directory order is not fixed, so names are compared after sorting.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FolderListing, ListsEveryNameButTheDotsByPathAndByDescriptor) {
    testsupport::TempDir folder;
    std::ofstream(folder / "a file");
    std::ofstream(folder / ".hidden");
    ASSERT_EQ(::mkdir((folder / "sub").c_str(), 0700), 0);
    // The link points nowhere, yet it is still listed because listing does not follow links.
    ASSERT_EQ(::symlink("nowhere", (folder / "dangling").c_str()), 0);
    const std::vector<std::string> expected{".hidden", "a file", "dangling", "sub"};

    const FolderListing byPath = listFolder(folder.path());
    EXPECT_FALSE(byPath.error);
    EXPECT_EQ(sorted(byPath.names), expected);

    // Listing twice through one descriptor gives the whole folder both times.
    const int descriptor = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(sorted(listFolder(descriptor).names), expected);
    // The second listing through the same descriptor still sees every name. F_GETFD still
    // succeeding shows listFolder left the caller's descriptor open.
    EXPECT_EQ(sorted(listFolder(descriptor).names), expected);
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), FD_CLOEXEC); // still open
    ::close(descriptor);
}

TEST(FolderListing, SaysWhyAFolderCannotBeListed) {
    testsupport::TempDir folder;
    std::ofstream(folder / "plain");
    const struct Case {
        std::string path;
        std::errc error;
    } cases[] = {
        {folder / "missing", std::errc::no_such_file_or_directory},
        {folder / "plain", std::errc::not_a_directory},
    };
    for (const Case& c : cases) {
        const FolderListing listing = listFolder(c.path);
        EXPECT_EQ(listing.error, c.error) << c.path;
        EXPECT_TRUE(listing.names.empty()) << c.path;
    }
    // An invalid descriptor reports bad_file_descriptor.
    EXPECT_EQ(listFolder(-1).error, std::errc::bad_file_descriptor);
}

} // namespace
} // namespace ferrow::platform
