/*
 * Tests the readability probe that finds folders the scans need but cannot read. The fixture
 * builds a home and a system root inside a temporary folder, opens the path down to them for other
 * users, and installs an environment whose home, XDG folders, pictures folder and system library
 * root point there. probeAsNobody runs unreadableFolders in a forked child that has become nobody
 * and collects its report through a pipe. The first test needs the superuser to hand folders to
 * other owners; the last runs only without it, as the owner of a locked folder.
 */
#include "host/readability/Readability.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::TempDir;

// Used as both the user and the group id of the unprivileged child.
constexpr uid_t nobody = 65534;
// Reported by number, as "owned by user 4242", because no name can be found for it.
constexpr uid_t strayUser = 4242; // a user without an entry in the user database

// A home and a stand-in for "/" that an unprivileged user may pass through, with folders it may
// not read.
class ReadabilityTest : public ::testing::Test {
protected:
    ReadabilityTest() {
        ::chmod(root.path().c_str(), 0755);
        for (const auto& folder :
             {home(), home() + "/.cache", home() + "/.config", home() + "/.local/share",
              home() + "/.local/state", system() + "/var/log"}) {
            testsupport::makeDirs(folder);
        }
        // The folders on the way down get 0755 whatever mode makeDirs gave them, so only the
        // folders a test closes are closed.
        for (const auto& folder :
             {std::string(root.path()), home(), home() + "/.local", system(), system() + "/var"}) {
            ::chmod(folder.c_str(), 0755);
        }
        // Starts from the current environment and replaces only the folders the probe looks at.
        platform::Environment environment = *platform::Environment::current();
        environment.home = home();
        environment.cacheHome = home() + "/.cache";
        environment.configHome = home() + "/.config";
        environment.dataHome = home() + "/.local/share";
        environment.stateHome = home() + "/.local/state";
        environment.picturesFolder = home() + "/Pictures";
        environment.confineDesktopProfile(system());
        environment.systemLibraryRoot = system();
        // Held for the fixture's lifetime, so every test runs under this environment.
        scoped_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }
    std::string home() const { return root / "home"; }
    std::string system() const { return root / "system"; }

    // A folder with the given owner and permissions.
    void folder(const std::string& path, uid_t owner, mode_t mode) const {
        testsupport::makeDirs(path);
        // Owner and group are both set to the same id; handing a folder to another user needs the
        // superuser.
        ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }

    TempDir root;

private:
    std::unique_ptr<platform::ScopedEnvironment> scoped_;
};

// The probe's answer as the unprivileged user "nobody" sees it (the superuser reads every
// folder), one "path<TAB>reason" line per folder, with the fixture's root written as "@".
std::vector<std::string> probeAsNobody(const std::string& root) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {"no pipe"};
    }
    // The probe runs in a separate process so the test process keeps its own ids.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group goes first: once the user is nobody, setgid is no longer allowed.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(2);
        }
        std::string text;
        for (const auto& found : readability::unreadableFolders()) {
            // Paths under the fixture root are written as "@" plus the rest, so the expectations
            // do not depend on the temporary folder's name.
            const bool inside = found.path.starts_with(root);
            text += (inside ? "@" + found.path.substr(root.size()) : found.path) + "\t" +
                    found.reason + "\n";
        }
        // _exit skips the exit handlers the child inherited from the test process; codes 2 and 3
        // mark a failed switch of ids and a short write.
        const bool written =
            ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 3);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    // Reads until end of file, which comes once the child has exited, because the parent has
    // closed its own write end.
    for (ssize_t got = 0; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Any failure of the child, by a signal or by a non-zero code, gives a single "child failed"
    // line that no expectation matches.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {"child failed"};
    }
    std::vector<std::string> lines;
    // Splits on newlines; every line the child writes ends with one, so nothing is left over.
    for (std::size_t start = 0, end = 0; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// Closed folders in the home, in a cache folder and among the system logs are reported once each
// with the reason; open folders, what lies below a closed one and links are not.
TEST_F(ReadabilityTest, ReportsEachClosedFolderTheScansNeedWithItsReason) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser to hand folders to other users";
    }
    // Documents and .cache/open belong to nobody and var/log/apt is open to all. Locked/inner lies
    // below a closed folder, and elsewhere is reached only through the link. None of these is
    // reported.
    folder(home() + "/Documents", nobody, 0755);
    folder(home() + "/Private", 0, 0700);
    folder(home() + "/Shared", strayUser, 0750);
    // Mode 0 closes it even to its owner, so the reason names the permissions rather than an
    // owner.
    folder(home() + "/Locked", nobody, 0);
    folder(home() + "/Locked/inner", nobody, 0700);
    folder(home() + "/.cache/closed", 0, 0700);
    folder(home() + "/.cache/open", nobody, 0700);
    folder(system() + "/var/log/private", 0, 0700);
    folder(system() + "/var/log/apt", 0, 0755);
    folder(root / "elsewhere", 0, 0700);
    ASSERT_EQ(::symlink((root / "elsewhere").c_str(), (home() + "/link").c_str()), 0);

    // The expected lines are in path order.
    EXPECT_EQ(probeAsNobody(root.path()), (std::vector<std::string>{
                                              "@/home/.cache/closed\towned by root",
                                              "@/home/Locked\tpermissions 000",
                                              "@/home/Private\towned by root",
                                              "@/home/Shared\towned by user 4242",
                                              "@/system/var/log/private\towned by root",
                                          }));
}

TEST_F(ReadabilityTest, ProbesTheHomeTheXdgFoldersAndTheJunkLocations) {
    // Folders below the probed ones, for the check that only direct children of the home are
    // listed.
    testsupport::makeDirs(home() + "/Music/Library");
    testsupport::makeDirs(home() + "/.cache/thumbnails");
    testsupport::makeDirs(system() + "/var/log/journal/abc");
    const auto probed = readability::probedFolders(*platform::Environment::current());
    for (const auto& expected :
         {home(), home() + "/Music", home() + "/.cache", home() + "/.cache/thumbnails",
          system() + "/var/log", system() + "/var/log/journal"}) {
        EXPECT_NE(std::ranges::find(probed, expected), probed.end()) << expected;
    }
    // Only what lies directly in the home folder: the scans walk below it themselves.
    EXPECT_EQ(std::ranges::find(probed, home() + "/Music/Library"), probed.end());
    EXPECT_TRUE(std::ranges::is_sorted(probed));
}

TEST_F(ReadabilityTest, AnOwnFolderWithoutPermissionsIsClosedToItsOwner) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads every folder; the case above covers it as nobody";
    }
    // Owned by the current user, yet with no permission bits at all.
    folder(home() + "/Locked", ::geteuid(), 0);
    EXPECT_EQ(readability::whyUnreadable(home() + "/Locked"), "permissions 000");
    EXPECT_EQ(readability::whyUnreadable(home()), std::nullopt);
    // A missing path gives no reason, just like a readable one.
    EXPECT_EQ(readability::whyUnreadable(home() + "/missing"), std::nullopt);
    ::chmod((home() + "/Locked").c_str(), 0700);
}

} // namespace
} // namespace ferrow
