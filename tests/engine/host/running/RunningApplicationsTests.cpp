#include "host/running/RunningApplications.h"

#include "platform/Environment.h"
#include "support/AppBundleFixture.h"
#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::FakeProcess;
using testsupport::TempDir;
using testsupport::writeFakeProcess;

constexpr const char* appSlice = "/user.slice/user-0.slice/user@0.service/app.slice/";

struct Expected {
    pid_t pid;
    std::string name;
    std::optional<std::string> bundleID;
    std::optional<std::string> bundleURL;
};

TEST(RunningApplications, FindsBundleRootsAndDesktopScopeRoots) {
    TempDir root;
    const std::string proc = root / "proc";
    const std::string apps = root / "Applications";
    const std::string data = root / "share";
    const std::string fooExe =
        testsupport::makeAppBundle(apps, "Foo", "com.example.foo", "Foo Pro");
    const std::string helperExe = testsupport::makeAppBundle(
        apps + "/Foo.app/Contents/Frameworks", "Helper", "com.example.foo.helper", "Helper");
    const std::string bareExe =
        testsupport::makeAppBundle(apps, "Bare", std::nullopt, std::nullopt);
    testsupport::writeFile(data + "/applications/org.example.Editor.desktop",
                           "[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\n"
                           "Name=Editor\nExec=editor\n[Desktop Action new]\nName=New Window\n");
    testsupport::writeFile(data + "/applications/my-app.desktop", "[Desktop Entry]\nName=My App\n");

    const std::string editorScope =
        std::string(appSlice) + "app-gnome-org.example.Editor-3001.scope";
    writeFakeProcess(proc, {.pid = 1, .parent = 0, .executable = "/usr/lib/systemd/systemd"});
    writeFakeProcess(proc, {.pid = 10, .executable = fooExe});
    writeFakeProcess(proc, {.pid = 11, .parent = 10, .executable = helperExe});
    writeFakeProcess(proc, {.pid = 12, .executable = bareExe});
    writeFakeProcess(proc, {.pid = 20, .executable = "/usr/bin/editor", .cgroup = editorScope});
    writeFakeProcess(proc,
                     {.pid = 21, .parent = 20, .executable = "/usr/bin/sh", .cgroup = editorScope});
    writeFakeProcess(proc,
                     {.pid = 30,
                      .executable = "/usr/bin/bwrap",
                      .cgroup = std::string(appSlice) + "app-flatpak-org.example.Thing-77.scope"});
    writeFakeProcess(proc, {.pid = 31,
                            .executable = "/usr/bin/firefox",
                            .cgroup = std::string(appSlice) + "app-firefox-12.scope"});
    writeFakeProcess(proc, {.pid = 32,
                            .executable = "/opt/my-app/run",
                            .cgroup = std::string(appSlice) + "app-gnome-my\\x2dapp-5.scope"});
    // Not applications: a zombie, another user's process, a login session, a plain service.
    writeFakeProcess(proc, {.pid = 40, .state = 'Z', .executable = fooExe});
    writeFakeProcess(proc, {.pid = 50, .executable = fooExe});
    ASSERT_EQ(::lchown((proc + "/50").c_str(), ::getuid() + 1, static_cast<gid_t>(-1)), 0);
    writeFakeProcess(proc, {.pid = 60, .executable = "/usr/bin/bash"});
    writeFakeProcess(proc, {.pid = 70,
                            .executable = "/usr/bin/pipewire",
                            .cgroup = std::string(appSlice) + "pipewire.service"});

    platform::Environment environment = *platform::Environment::current();
    environment.procRoot = proc;
    environment.dataHome = data;
    environment.dataDirs = {};
    platform::ScopedEnvironment scoped(environment);

    const auto found = runningApplications();
    const std::vector<Expected> expected{
        {10, "Foo Pro", "com.example.foo", apps + "/Foo.app"},
        {12, "", std::nullopt, apps + "/Bare.app"},
        {20, "Editor", "org.example.Editor", data + "/applications/org.example.Editor.desktop"},
        {30, "", "org.example.Thing", std::nullopt},
        {31, "", "firefox", std::nullopt},
        {32, "My App", "my-app", data + "/applications/my-app.desktop"},
    };
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].pid);
        EXPECT_EQ(found[i].process.pid, expected[i].pid);
        EXPECT_EQ(found[i].process.startTime, 1000u);
        EXPECT_EQ(found[i].name, expected[i].name);
        EXPECT_EQ(found[i].bundleID, expected[i].bundleID);
        EXPECT_EQ(found[i].bundleURL, expected[i].bundleURL);
    }
}

TEST(RunningApplications, EnclosingBundleIsTheOutermostAppFolder) {
    EXPECT_EQ(enclosingBundle("/A/Foo.app/Contents/Frameworks/H.app/Contents/MacOS/H"),
              "/A/Foo.app");
    EXPECT_EQ(enclosingBundle("/usr/bin/foo.app"), std::nullopt); // a file, not a folder
    EXPECT_EQ(enclosingBundle("/opt/.app/bin/x"), std::nullopt);
    EXPECT_EQ(enclosingBundle(""), std::nullopt);
}

TEST(RunningApplications, RealBundleInstancesAreFoundAndAskedToQuit) {
    // Tests run in parallel processes on the same machine: the identifier is this process's own.
    const std::string id = "com.example.sleeper-" + std::to_string(::getpid());
    TempDir apps;
    const std::string exe =
        testsupport::makeAppBundle(apps.path(), "Sleeper", id, "Sleeper", "/bin/sleep");
    testsupport::SpawnedChild first({exe, "30"});
    testsupport::SpawnedChild second({exe, "30"});
    testsupport::SpawnedChild outsider({"/bin/sleep", "30"});

    // Wait until both children have replaced their image.
    for (int i = 0; i < 200 && !isBundleRunning(id); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(isBundleRunning(id));
    EXPECT_FALSE(isBundleRunning("com.example.Sleeper-" + std::to_string(::getpid())));
    EXPECT_FALSE(isBundleRunning(""));
    EXPECT_EQ(quitRunningInstances(""), 0u);

    std::size_t asked = 0;
    for (int i = 0; i < 200 && asked < 2; ++i) {
        asked += quitRunningInstances(id);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(asked, 2u);
    EXPECT_EQ(first.waitForEnd(5), SIGTERM);
    EXPECT_EQ(second.waitForEnd(5), SIGTERM);
    EXPECT_TRUE(outsider.isRunning());
    EXPECT_FALSE(isBundleRunning(id));
}

} // namespace
} // namespace ferrow
