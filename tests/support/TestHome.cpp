// Every test process runs in a fresh temporary home. HOME and the XDG folders point inside it and
// the engine's environment is built from it, with no mounted volumes, so no test can reach the
// real home, Trash, settings or history. The home is emptied before each test.
#include "support/TestHome.h"

#include "support/FakeAdminBackend.h"
#include "support/TempDir.h"

#include "platform/AdminHelperLocation.h"
#include "platform/Environment.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ferrow::testsupport {
namespace {

std::string& homeSlot() {
    static std::string home;
    return home;
}

// Every test starts from an empty home, also when several tests run in one process.
class FreshHome : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        removeTree(homeSlot());
        makeDirs(homeSlot());
    }
};

// Removes `folder` once this process has ended, however it ends (a crash, a kill, a failed
// assertion's abort), from a child that waits for the end of the pipe this process holds. The
// pipe closes on exec, so that no program the tests start keeps the child waiting.
void removeWhenThisProcessEnds(const std::string& folder) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Only calls safe after a fork of a process that may have threads.
        ::close(ends[1]);
        const int quiet = ::open("/dev/null", O_RDWR);
        if (quiet >= 0) {
            // The test's output pipes are not held open past its end.
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
        }
        char byte = 0;
        ssize_t got = 0;
        do {
            got = ::read(ends[0], &byte, 1);
        } while (got > 0 || (got < 0 && errno == EINTR));
        ::execl("/bin/rm", "rm", "-rf", "--", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[0]);
    if (child < 0) {
        ::close(ends[1]);
    }
    // Otherwise the writing end stays open, unwritten, for the rest of this process.
}

} // namespace

const std::string& testHome() {
    return homeSlot();
}

std::unique_ptr<TempDir> installTestHome() {
    auto root = std::make_unique<TempDir>();
    removeWhenThisProcessEnds(root->path());
    // Every other scratch folder of the process (TempDir, QTemporaryDir, the programs it starts)
    // is made inside this one, and so goes with it.
    const std::string scratch = root->path() + "/tmp";
    makeDirs(scratch);
    // Open to every user as /tmp is, for the tests that walk their folders as another user.
    ::chmod(root->path().c_str(), 0711);
    ::chmod(scratch.c_str(), 01777);
    ::setenv("TMPDIR", scratch.c_str(), 1);
    const std::string home = root->path() + "/home";
    makeDirs(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    homeSlot() = home;

    platform::Environment environment = platform::Environment::fromProcess();
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    environment.applicationFolders = {home + "/Applications"};
    environment.confineDesktopProfile(root->path() + "/system");
    environment.commands[std::string(platform::adminHelperName)] = builtAdminHelper();
    platform::Environment::setCurrent(std::move(environment));

    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHome);
    return root;
}

} // namespace ferrow::testsupport
