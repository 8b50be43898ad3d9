#include "platform/fs/RegularFile.h"

#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace ferrow::platform {
namespace {

using testsupport::NamedPipe;
using testsupport::returnsInTime;
using testsupport::TempDir;
using testsupport::writeFile;

// What stands at a path decides what is read: only a regular file, a link to one only when links
// are followed, and nothing that could block (a pipe, also behind a link) or never end (a device).
TEST(RegularFile, ReadsOnlyRegularFilesAndNeverBlocks) {
    constexpr std::size_t limit = 8;
    TempDir dir;
    writeFile(dir / "plain", "text");
    writeFile(dir / "empty", "");
    writeFile(dir / "full", "12345678");
    writeFile(dir / "over", "123456789");
    testsupport::makeDirs(dir / "folder");
    std::vector<NamedPipe> pipes;
    pipes.emplace_back(dir / "pipe");
    ASSERT_EQ(::symlink((dir / "plain").c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "pipe").c_str(), (dir / "link-to-pipe").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir / "link-to-device").c_str()), 0);

    struct Case {
        std::string path;
        LastLink lastLink;
        std::optional<std::string> whole;  // readRegularFile
        std::optional<std::string> prefix; // readRegularFilePrefix
    };
    constexpr auto refuse = LastLink::refuse;
    constexpr auto follow = LastLink::follow;
    const std::optional<std::string> none;
    const std::vector<Case> cases{
        {dir / "plain", refuse, "text", "text"},
        {dir / "empty", refuse, "", ""},
        {dir / "full", refuse, "12345678", "12345678"},
        {dir / "over", refuse, none, "12345678"},
        {dir / "link", refuse, none, none},
        {dir / "link", follow, "text", "text"},
        {dir / "pipe", follow, none, none},
        {dir / "link-to-pipe", follow, none, none},
        {dir / "link-to-device", follow, none, none},
        {"/dev/zero", follow, none, none},
        {"/dev/null", follow, none, none},
        {dir / "folder", follow, none, none},
        {dir / "missing", follow, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.lastLink == follow ? " (following links)" : ""));
        std::optional<std::string> whole;
        std::optional<std::string> prefix;
        bool opens = false;
        EXPECT_TRUE(returnsInTime(
            [&] {
                whole = readRegularFile(c.path, limit, c.lastLink);
                prefix = readRegularFilePrefix(c.path, limit, c.lastLink);
                opens = RegularFile::open(c.path, c.lastLink).has_value();
            },
            pipes));
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(opens, c.prefix.has_value());
    }
}

// Kernel files report a size of 0 and are read to their end all the same.
TEST(RegularFile, KernelFilesReadToTheirEnd) {
    const auto status = readRegularFilePrefix("/proc/self/status", 1024 * 1024);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("VmRSS:"), std::string::npos);
    EXPECT_EQ(readRegularFilePrefix("/proc/self/status", 6), "Name:\t");
    // Read whole only when all of it fits, whatever size it reports.
    EXPECT_EQ(readRegularFile("/proc/self/status", 6), std::nullopt);
    const auto whole = readRegularFile("/proc/self/status", 1024 * 1024);
    ASSERT_TRUE(whole.has_value());
    EXPECT_NE(whole->find("VmRSS:"), std::string::npos);
}

} // namespace
} // namespace ferrow::platform
