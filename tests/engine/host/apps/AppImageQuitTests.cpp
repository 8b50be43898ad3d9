// A running AppImage is found by its processes (the runtime running the file, and what it mounted
// or unpacked naming the file in APPIMAGE), asked to quit, and never moved to the Trash while it
// still runs. A captured process folder stands for /proc.
#include "host/apps/AppInventory.h"
#include "host/apps/linux/LinuxApps.h"
#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <unistd.h>

namespace ferrow {
namespace {

using namespace testsupport;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An environ file's text: each entry ends in a NUL byte.
std::string environ(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text.push_back('\0');
    }
    return text;
}

std::vector<pid_t> pidsOf(const std::vector<ProcessIdentity>& processes) {
    std::vector<pid_t> pids;
    for (const ProcessIdentity& process : processes) {
        pids.push_back(process.pid);
    }
    return pids;
}

// An AppImage in ~/Applications of a fake home, with a leftover folder and an empty process folder.
class AppImageQuitTest : public ::testing::Test {
protected:
    AppImageQuitTest() : scoped_(environment()) {
        writeFileOfSize(appImage(), 40000);
        writeFileOfSize(leftover() + "/settings.json", 4096);
        makeDirs(proc());
        app_.url = appImage();
        app_.name = "Editor";
        app_.bundleID = "Editor";
        app_.version = "2.1.0";
        app_.origin = InstalledApp::Origin::appImage;
        app_.executable = "editor";
        app_.size = allocatedBytes(appImage());
    }

    platform::Environment environment() const {
        platform::Environment env = *platform::Environment::current();
        env.home = dir_ / "home";
        env.dataHome = dir_ / "home/.local/share";
        env.configHome = dir_ / "home/.config";
        env.applicationDataFolder = dir_ / "home/.local/share/Brimvale";
        env.applicationFolders = {};
        env.appImageFolders = {dir_ / "home/Applications"};
        env.procRoot = dir_ / "proc";
        return env;
    }
    std::string appImage() const { return dir_ / "home/Applications/Editor-2.1.0-x86_64.AppImage"; }
    std::string leftover() const { return dir_ / "home/.config/Editor"; }
    std::string proc() const { return dir_ / "proc"; }
    std::vector<Leftover> leftovers() const {
        return {{leftover(), "Editor", "Preferences", 4096, Safety::review}};
    }
    std::string trash() const { return dir_ / "home/.local/share/Trash/files"; }

    TempDir dir_;
    platform::ScopedEnvironment scoped_;
    InstalledApp app_;
};

TEST_F(AppImageQuitTest, ProcessesAreTheRuntimeAndWhatNamesTheFileInItsEnvironment) {
    // Another spelling of the same file, as a launcher may hand it over.
    const std::string link = dir_ / "home/editor-link";
    ASSERT_EQ(::symlink(appImage().c_str(), link.c_str()), 0);
    const std::string other = dir_ / "home/Applications/Paint-1.0-x86_64.AppImage";
    writeFileOfSize(other, 100);
    const std::string session = "/user.slice/user-1000.slice/session-2.scope";
    const std::string files = "/user.slice/user-1000.slice/user@1000.service/app.slice/"
                              "app-org.example.Files-1234.scope";
    const std::string integrated = "/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                   "app-appimagekit_0a1b-Editor-77.scope";
    const std::vector<FakeProcess> processes{
        // A file manager started the AppImage from its own scope: the file manager, its other
        // child and its helper that left its tree are no part of the AppImage.
        {.pid = 10, .name = "files", .executable = "/usr/bin/files", .cgroup = files},
        {.pid = 11, .name = "files-search", .executable = "/usr/bin/files-search", .cgroup = files},
        {.pid = 20, .parent = 10, .name = "Editor", .executable = appImage(), .cgroup = files},
        {.pid = 21,
         .parent = 20,
         .name = "editor",
         .executable = "/tmp/.mount_EdXy12/usr/bin/editor",
         .cgroup = files,
         .environ = environ({"HOME=/home/u", "APPIMAGE=" + appImage(), "APPDIR=/tmp/.mount"})},
        {.pid = 22,
         .parent = 21,
         .name = "sh",
         .executable = "/usr/bin/dash",
         .cgroup = files,
         .environ = environ({"APPIMAGE=" + appImage()})},
        {.pid = 23,
         .parent = 10,
         .name = "thumbnailer",
         .executable = "/usr/bin/thumb",
         .cgroup = files},
        // Unpacked and run, naming the file by a link.
        {.pid = 30,
         .name = "AppRun",
         .executable = "/tmp/appimage_extracted_5/AppRun",
         .cgroup = session,
         .environ = environ({"APPIMAGE=" + link})},
        // Other AppImages, a variable that only starts alike, a process that has ended.
        {.pid = 40,
         .name = "paint",
         .executable = "/tmp/.mount_Pa/usr/bin/paint",
         .cgroup = session,
         .environ = environ({"APPIMAGE=" + other})},
        {.pid = 41,
         .name = "tool",
         .executable = "/usr/bin/tool",
         .cgroup = session,
         .environ = environ({"APPIMAGE_SOURCE=" + appImage(), "XAPPIMAGE=" + appImage()})},
        {.pid = 50, .name = "Editor", .state = 'Z', .executable = appImage(), .cgroup = session},
        // Started from its desktop entry in a scope of its own: its crash reporter that left the
        // tree is in that scope and goes with it.
        {.pid = 60, .name = "Editor", .executable = appImage(), .cgroup = integrated},
        {.pid = 61, .name = "reporter", .executable = "/usr/bin/reporter", .cgroup = integrated},
    };
    for (const FakeProcess& process : processes) {
        writeFakeProcess(proc(), process);
    }

    const auto found = linuxapps::appImageProcesses(appImage());
    EXPECT_THAT(pidsOf(found.roots), ElementsAre(20, 30, 60));
    EXPECT_THAT(pidsOf(found.processes), ElementsAre(20, 30, 60, 21, 22, 61));
    EXPECT_TRUE(AppInventory::isRunning(app_));

    // Asked by the link's spelling, the same processes.
    EXPECT_THAT(pidsOf(linuxapps::appImageProcesses(link).processes),
                ElementsAre(20, 30, 60, 21, 22, 61));
    // The other AppImage has its one process.
    EXPECT_THAT(pidsOf(linuxapps::appImageProcesses(other).roots), ElementsAre(40));
}

TEST_F(AppImageQuitTest, QuitAsksEveryProcessOfTheAppImageAndNoOther) {
    SpawnedChild runtime({"/bin/sleep", "30"});
    SpawnedChild program({"/bin/sleep", "30"});
    SpawnedChild bystander({"/bin/sleep", "30"});
    const std::string session = "/user.slice/user-1000.slice/session-2.scope";
    writeFakeProcess(proc(), {.pid = runtime.pid(),
                              .parent = ::getpid(),
                              .name = "Editor",
                              .executable = appImage(),
                              .cgroup = session});
    writeFakeProcess(proc(), {.pid = program.pid(),
                              .parent = runtime.pid(),
                              .name = "editor",
                              .executable = "/tmp/.mount_EdXy12/usr/bin/editor",
                              .cgroup = session,
                              .environ = environ({"APPIMAGE=" + appImage()})});
    writeFakeProcess(proc(), {.pid = bystander.pid(),
                              .parent = ::getpid(),
                              .name = "sleep",
                              .executable = "/usr/bin/sleep",
                              .cgroup = session,
                              .environ = environ({"PATH=/usr/bin"})});
    ASSERT_TRUE(AppInventory::isRunning(app_));

    EXPECT_EQ(AppInventory::quitRunningInstances(app_), 1);
    EXPECT_EQ(runtime.waitForEnd(5), SIGTERM);
    EXPECT_EQ(program.waitForEnd(5), SIGTERM);
    EXPECT_TRUE(bystander.isRunning());
}

TEST_F(AppImageQuitTest, ARunningAppImageIsRefusedAndMovesOnceItHasQuit) {
    writeFakeProcess(proc(), {.pid = 4242,
                              .name = "editor",
                              .executable = "/tmp/.mount_EdXy12/usr/bin/editor",
                              .environ = environ({"APPIMAGE=" + appImage()})});

    const CleanOutcome refused = AppInventory::uninstall(app_, leftovers());
    ASSERT_EQ(refused.failures.size(), 1u);
    EXPECT_EQ(refused.failures[0].path, "~/Applications/Editor-2.1.0-x86_64.AppImage");
    EXPECT_EQ(refused.failures[0].reason, "Editor is still running. Quit it and try again.");
    EXPECT_EQ(refused.removedCount, 0);
    EXPECT_TRUE(paths::exists(appImage()));
    EXPECT_TRUE(paths::exists(leftover() + "/settings.json"));
    EXPECT_FALSE(paths::exists(trash()));
    EXPECT_THAT(Trasher::shared().history(), IsEmpty());

    // It has quit: the AppImage and its leftovers go.
    removeTree(proc() + "/4242");
    ASSERT_FALSE(AppInventory::isRunning(app_));
    const CleanOutcome outcome = AppInventory::uninstall(app_, leftovers());
    EXPECT_THAT(outcome.failures, IsEmpty());
    EXPECT_EQ(outcome.removedCount, 2);
    EXPECT_FALSE(paths::exists(appImage()));
    EXPECT_TRUE(paths::exists(trash() + "/Editor-2.1.0-x86_64.AppImage"));
    EXPECT_TRUE(paths::exists(trash() + "/Editor/settings.json"));
}

} // namespace
} // namespace ferrow
