/*
 * Checks that Permissions::canReadAny answers true once any probe path is readable, expanding a
 * leading "~/" to the home folder of the scoped environment. hasFullDiskAccess runs the default
 * probes against that home. The fixture points home at a fresh temporary folder, so each probe
 * outcome depends only on what the test creates there.
 */
#include "host/system/Permissions.h"

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::TempDir;

class PermissionsTest : public ::testing::Test {
protected:
    // The home folder is created first, then a copy of the current environment with only home
    // replaced is held for the fixture's lifetime. Because scoped_ is declared after root, it is
    // destroyed first.
    PermissionsTest() {
        testsupport::makeDirs(home());
        platform::Environment environment = *platform::Environment::current();
        environment.home = home();
        scoped_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }
    std::string home() const { return root / "home"; }

    TempDir root;

private:
    std::unique_ptr<platform::ScopedEnvironment> scoped_;
};

// Probes are tried in turn: "~/missing" fails and "~/db" succeeds. A dangling symlink and a path
// beneath a regular file fail. A named pipe counts as readable without the call blocking. An empty
// list is false, and a bare "~" is not expanded.
TEST_F(PermissionsTest, AnyReadableProbeAnswers) {
    testsupport::writeFile(home() + "/db", "x");
    testsupport::writeFile(root / "plain", "x");
    ::symlink("/nonexistent/target", (root / "dangling").c_str());
    ::mkfifo((root / "pipe").c_str(), 0600);

    struct Case {
        const char* title;
        std::vector<std::string> probes;
        bool expected;
    };
    const std::vector<Case> cases{
        {"home-relative file", {"~/missing", "~/db"}, true},
        {"home itself", {"~/"}, true},
        {"absolute file", {root / "plain"}, true},
        {"nothing there", {"~/missing", root / "dangling", root / "plain/below"}, false},
        {"no probes", {}, false},
        {"a pipe does not block", {root / "pipe"}, true},
        {"~ alone is no home path", {"~"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Permissions::canReadAny(c.probes), c.expected);
    }
}

// The defaults are the home folder and two folders inside it; removing home makes every probe
// fail.
TEST_F(PermissionsTest, DefaultProbesReadTheHomeFolders) {
    EXPECT_EQ(Permissions::probes(),
              (std::vector<std::string>{"~/", "~/.config", "~/.local/share"}));
    EXPECT_TRUE(Permissions::hasFullDiskAccess());
    testsupport::removeTree(home());
    EXPECT_FALSE(Permissions::hasFullDiskAccess());
}

// Runs the probes in a child process that drops to the unprivileged user "nobody" (the superuser
// lists every folder); its answer comes back as the exit status: 0 or 1, 2 when it cannot drop.
int canReadAnyAsNobody(const std::vector<std::string>& probes) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Only a superuser run drops privileges; any other user already lacks access to the locked
        // folder and keeps its own identity.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        ::_exit(Permissions::canReadAny(probes) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // -1 marks a child that did not exit normally, which is distinct from the 0, 1 and 2 answers.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A folder with mode 0 cannot be listed by an unprivileged user, so that probe fails and the
// readable file behind it is tried next.
TEST_F(PermissionsTest, UnlistableFolderMovesOnToTheNextProbe) {
    // Nobody may pass through the test's folders, but not into the locked one.
    ::chmod(root.path().c_str(), 0755);
    ::chmod(home().c_str(), 0755);
    testsupport::makeDirs(home() + "/locked");
    ::chmod((home() + "/locked").c_str(), 0);
    testsupport::writeFile(home() + "/open", "x");
    ::chmod((home() + "/open").c_str(), 0644);
    EXPECT_EQ(canReadAnyAsNobody({"~/locked"}), 0);
    EXPECT_EQ(canReadAnyAsNobody({"~/locked", "~/open"}), 1);
    ::chmod((home() + "/locked").c_str(), 0700);
}

// On this platform no settings pane is opened.
TEST_F(PermissionsTest, SettingsPaneOpensNothing) {
    EXPECT_FALSE(Permissions::openFullDiskAccessSettings().opened);
}

} // namespace
} // namespace ferrow
