/*
 * Tests the Docker junk rule in its parts. parseDockerSize reads the size texts that docker system
 * df prints, and dockerCLI picks the tool from the environment's dockerLocations.
 * dockerReclaimable runs that tool once and sums its report, and JunkScanner::docker combines a
 * log folder item with a prune item. FakeCommand places an executable that prints a fixed report,
 * exits with a chosen status and records the arguments of each call. Every scan installs an
 * environment that lists only the given locations, so no tool outside the test is found.
 */
#include "host/junk/DockerRule.h"

#include "JunkFixture.h"
#include "core/Paths.h"
#include "support/FakeCommand.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace ferrow {
namespace {

using namespace testsupport;

// The current environment with Docker looked for at these places only.
platform::Environment withDockerLocations(std::vector<std::string> locations) {
    platform::Environment environment = *platform::Environment::current();
    environment.dockerLocations = std::move(locations);
    return environment;
}

// Only decimal units are accepted, with a multiplier of 1000 per step and an upper-case B, except
// that both kB and KB mean kilobytes. Trailing text such as (45%) and surrounding blanks are
// ignored. Binary units, lower-case gb, a missing number, a comma decimal, inf, nan and values
// beyond int64 all give 0. For example, 9.2e6TB is 9.2e18 bytes, which is inside the limit of
// about 9.22e18, while 9.3e6TB is outside it.
TEST(DockerSize, Grammar) {
    const struct {
        const char* text;
        std::int64_t bytes;
    } cases[] = {
        {"2.3GB (45%)", 2'300'000'000},
        {"1.2GB (45%)", 1'200'000'000},
        {"12.5kB", 12'500},
        {"12.5KB", 12'500},
        {"0B", 0},
        {"512MB", 512'000'000},
        {"3TB", 3'000'000'000'000},
        {"  7.25MB  (100%)", 7'250'000},
        {"1.5GiB", 0},
        {"5gb", 0},
        {"GB", 0},
        {"", 0},
        {"   ", 0},
        {"1,5GB", 0},
        {"infGB", 0},
        {"nanMB", 0},
        {"1e300TB", 0},
        {"9.3e6TB", 0},
        {"9.2e6TB", 9'200'000'000'000'000'000},
        {"4e3B", 4'000},
    };
    // The text is quoted in the message so the blank-only cases are visible.
    for (const auto& c : cases) {
        EXPECT_EQ(JunkScanner::parseDockerSize(c.text), c.bytes) << '"' << c.text << '"';
    }
}

// Sizes are read the same whatever number format the application's locale sets. A German
// numeric locale is built from the system's locale sources when it is not installed.
TEST(DockerSize, IndependentOfTheLocale) {
    // Copied into a string because the pointer that setlocale returns may be overwritten by the
    // next setlocale call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    TempDir locales;
    // setlocale returns nullptr when this locale is not installed, which leads to the build step
    // below.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr) {
        // Compiles the locale into the temporary folder. Its output is discarded and only the exit
        // status decides whether to skip.
        const std::string build = "localedef -i de_DE -f UTF-8 " +
                                  Shell::quote(locales / "de_DE.UTF-8") + " >/dev/null 2>&1";
        if (std::system(build.c_str()) != 0) {
            GTEST_SKIP() << "no German locale: localedef or the de_DE locale source (Debian "
                            "package locales) is missing";
        }
        ::setenv("LOCPATH", locales.path().c_str(), 1);
        // LOCPATH makes the C library load the locale from the temporary folder. It is unset once
        // the locale is in force.
        german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        ::unsetenv("LOCPATH");
    }
    ASSERT_NE(german, nullptr);
    // The locale is in force: the C library now reads "1.2" only up to the point.
    EXPECT_EQ(std::strtod("1.2", nullptr), 1.0);
    // Under the comma-decimal locale, strtod stops at the point, so getting 1.2e9 here shows the
    // parser does not depend on LC_NUMERIC.
    EXPECT_EQ(JunkScanner::parseDockerSize("1.2GB (45%)"), 1'200'000'000);
    EXPECT_EQ(JunkScanner::parseDockerSize("12.5kB"), 12'500);
    // Restores the locale saved at the start, so later tests read numbers as before.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// dockerCLI returns the first location that is an executable regular file. It skips missing paths,
// files that are not executable and folders, and returns nullopt when none qualifies.
TEST(DockerTool, FirstExecutableFileWins) {
    TempDir dir;
    const FakeCommand first(dir, "first", "");
    const FakeCommand second(dir, "second", "");
    // Written as a plain file, so its rejection rests on it not being executable.
    writeFile(dir / "not-executable", "#!/bin/sh\n");
    makeDirs(dir / "folder");
    const struct {
        const char* what;
        std::vector<std::string> locations;
        std::optional<std::string> found;
    } cases[] = {
        {"none installed", {dir / "missing", dir / "not-executable", dir / "folder"}, std::nullopt},
        {"both installed", {first.path(), second.path()}, first.path()},
        {"earlier ones unusable",
         {dir / "missing", dir / "not-executable", dir / "folder", second.path()},
         second.path()},
    };
    for (const auto& c : cases) {
        // A new scope for each case, so each case sees only its own location list.
        const platform::ScopedEnvironment scoped(withDockerLocations(c.locations));
        EXPECT_EQ(JunkScanner::dockerCLI(), c.found) << c.what;
    }
}

// Checks that the first three default locations appear in this order. More entries may follow
// them.
TEST(DockerTool, ThePartsOwnLocationsComeFirst) {
    const auto locations = platform::defaultDockerLocations();
    ASSERT_GE(locations.size(), 3u);
    EXPECT_EQ(locations[0], "/usr/local/bin/docker");
    EXPECT_EQ(locations[1], "/opt/homebrew/bin/docker");
    EXPECT_EQ(locations[2], "/Applications/Docker.app/Contents/Resources/bin/docker");
}

TEST(DockerReclaimable, SumsEverythingButVolumes) {
    TempDir dir;
    // Each line is type, tab, size. The total counts Images 1GB, Containers 0, Build Cache 200MB
    // and the 300MB of the tab-padded line, which makes 1.5GB. Local Volumes is left out, and the
    // blank line, the untabbed Lonely line and the three-field Extra line are skipped.
    const FakeCommand docker(dir, "docker",
                             "Images\t1GB (40%)\n"
                             "Containers\t0B\n"
                             "Local Volumes\t5GB (100%)\n"
                             "\n"
                             "Build Cache\t200MB\n"
                             "Extra\t1GB\tmore\n"
                             "Lonely 1GB\n"
                             "\tTabs\t\t300MB\t\n");
    EXPECT_EQ(JunkScanner::dockerReclaimable(docker.path()), 1'500'000'000);
    ASSERT_EQ(docker.calls().size(), 1u);
    // Exactly one call, with arguments that ask for the type and reclaimable columns separated by
    // a tab.
    EXPECT_EQ(docker.calls()[0], (std::vector<std::string>{"system", "df", "--format",
                                                           "{{.Type}}\t{{.Reclaimable}}"}));

    // Upper-case VOLUMES is left out too, so a report with only volumes gives 0 rather than
    // nullopt.
    const FakeCommand volumesOnly(dir, "volumes", "VOLUMES\t4GB\n");
    EXPECT_EQ(JunkScanner::dockerReclaimable(volumesOnly.path()), 0);
    // A non-zero exit discards a report that would otherwise parse and gives nullopt. A missing
    // tool also gives nullopt.
    const FakeCommand failing(dir, "failing", "Images\t1GB\n", 1);
    EXPECT_EQ(JunkScanner::dockerReclaimable(failing.path()), std::nullopt);
    EXPECT_EQ(JunkScanner::dockerReclaimable(dir / "missing"), std::nullopt);
}

TEST(DockerReclaimable, TotalBeyondAByteCountIsHeldAtTheLimit) {
    TempDir dir;
    // Each line alone is 9.2e18 bytes, which is valid, but their sum passes INT64_MAX. The total
    // is held at INT64_MAX instead of wrapping.
    const FakeCommand docker(dir, "docker", "Images\t9.2e6TB\nBuild Cache\t9.2e6TB\n");
    EXPECT_EQ(JunkScanner::dockerReclaimable(docker.path()), INT64_MAX);
}

// Fixture that scans with the docker catalogue rule under a chosen list of tool locations. The log
// folder it checks lies under the test home.
class DockerRuleTest : public ::testing::Test {
protected:
    // The environment stays in force until scan returns, so the whole rule runs with it.
    JunkRuleResult scan(const std::vector<std::string>& locations) {
        const platform::ScopedEnvironment scoped(withDockerLocations(locations));
        return JunkScanner::docker(catalogRule("docker"));
    }

    // The Docker Desktop log folder, which the rule reports as one item when it is large enough.
    const std::string logs = home("Library/Containers/com.docker.docker/Data/log");
    TempDir dir_;
};

TEST_F(DockerRuleTest, LogFolderAndPruneItem) {
    const FixedClock clock(
        std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000)));
    writeFileOfSize(logs + "/vm/console.log", 2'000'000);
    writeFileOfSize(logs + "/host/backend.log", 500'000);
    setTimes(logs, clock.ago(std::chrono::hours(5)));
    const FakeCommand docker(dir_, "docker", "Images\t1GB\nBuild Cache\t200MB\n");

    // The log folder item comes first and the prune item second.
    const auto result = scan({docker.path()});
    EXPECT_FALSE(result.accessDenied);
    ASSERT_EQ(result.items.size(), 2u);
    const JunkItem& log = result.items[0];
    EXPECT_EQ(log.url, logs);
    EXPECT_EQ(log.name, "Docker Desktop logs");
    // The detail is the log folder's parent, with the home shown as ~.
    EXPECT_EQ(log.detail, "~/Library/Containers/com.docker.docker/Data");
    EXPECT_EQ(log.size, allocatedBytes(logs + "/vm/console.log") +
                            allocatedBytes(logs + "/host/backend.log"));
    EXPECT_EQ(log.safety, Safety::safe);
    EXPECT_EQ(log.action, CleanAction::trash());
    EXPECT_EQ(log.modified, clock.ago(std::chrono::hours(5)));
    EXPECT_EQ(log.ruleID, "docker");

    const JunkItem& prune = result.items[1];
    // The prune item has no file behind it. Its url is the fixed marker /docker/prune, and its
    // size is the report's 1GB plus 200MB.
    EXPECT_EQ(prune.url, "/docker/prune");
    EXPECT_EQ(prune.name, "Unused images, stopped containers & build cache");
    EXPECT_EQ(prune.detail, "docker system prune --all · volumes are kept");
    EXPECT_EQ(prune.size, 1'200'000'000);
    EXPECT_EQ(prune.safety, Safety::review);
    EXPECT_EQ(prune.action, CleanAction::dockerPrune());
    // No modification time, since the prune item is not a file.
    EXPECT_EQ(prune.modified, std::nullopt);
    EXPECT_EQ(prune.ruleID, "docker");
}

// A prune item appears only when the reclaimable total is strictly above 1048576 bytes. So 1048577
// is offered, while exactly 1 MiB and 0 are not.
TEST_F(DockerRuleTest, OnlyMoreThanOneMebibyteIsOffered) {
    const struct {
        const char* report;
        bool offered;
    } cases[] = {
        {"Images\t1048576B\n", false},
        {"Images\t1048577B\n", true},
        {"Images\t0B\n", false},
    };
    for (const auto& c : cases) {
        const FakeCommand docker(dir_, "docker", c.report);
        EXPECT_EQ(scan({docker.path()}).items.size(), c.offered ? 1u : 0u) << c.report;
    }

    // The log folder: exactly 1 MiB allocated is not enough, one block more is.
    writeFileOfSize(logs + "/a.log", 1'048'576);
    // Guards the premise. On a file system that allocates more than 1048576 bytes for this file,
    // the boundary below would not be at 1 MiB.
    ASSERT_EQ(allocatedBytes(logs + "/a.log"), 1'048'576) << "file system allocates differently";
    // With no locations there is no tool, so only the log folder could appear, and at exactly 1
    // MiB it does not.
    EXPECT_TRUE(scan({}).items.empty());
    // One more byte takes at least one more block, which lifts the folder above 1 MiB.
    writeFileOfSize(logs + "/b.log", 1);
    const auto result = scan({});
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].name, "Docker Desktop logs");
}

// Exit status 125 discards the 5GB report, and a missing tool gives no report. With no log folder
// either, both scans are empty.
TEST_F(DockerRuleTest, NoToolOrNoReportGivesNoPruneItem) {
    const FakeCommand failing(dir_, "docker", "Images\t5GB\n", 125);
    EXPECT_TRUE(scan({failing.path()}).items.empty());
    EXPECT_TRUE(scan({dir_ / "missing"}).items.empty());
}

} // namespace
} // namespace ferrow
