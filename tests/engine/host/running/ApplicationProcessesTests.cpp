// Quitting a running application reaches every process of it and nothing else: real processes,
// started as an application would start its helpers, are ended or left running.
#include "host/running/ApplicationProcesses.h"

#include "host/running/RunningAppsSampler.h"
#include "platform/Environment.h"
#include "support/AppBundleFixture.h"
#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace ferrow {
namespace {

using namespace std::chrono_literals;
using testsupport::SpawnedChild;
using testsupport::TempDir;

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Whether the process is still the one that was seen and has not ended.
bool running(const ProcessIdentity& process) {
    const auto now = readProcess(process.pid);
    return now && now->startTime == process.startTime && !now->isZombie();
}

// The user's processes of the table that run `executable` (named by the process folder).
std::vector<ProcessIdentity> runningProgram(const ProcessTable& table,
                                            const std::string& executable) {
    std::vector<ProcessIdentity> found;
    for (const ProcessInfo& process : table.processes()) {
        if (process.uid == table.user() && !process.isZombie() &&
            process.executable == executable) {
            found.push_back({process.pid, process.startTime});
        }
    }
    return found;
}

// Ends what a test left running, by identity only.
struct Leftovers {
    std::vector<ProcessIdentity> processes;
    ~Leftovers() {
        for (const ProcessIdentity& process : processes) {
            signalProcess(process, SIGKILL);
        }
    }
};

// An application leading its own process group (as a shell's job is) starts a helper, a helper
// that leaves the tree by going into the background from a subshell, and another application
// listed on its own. Force Quit ends the first three and leaves the other application, and a
// process outside it, running.
TEST(ApplicationProcesses, ForceQuitEndsTheApplicationsHelpersAndNothingElse) {
    TempDir apps;
    const std::string exe = testsupport::makeAppBundle(apps.path(), "Editor", "org.example.editor",
                                                       "Editor", "/bin/sh");
    const std::string other = testsupport::makeAppBundle(
        apps.path(), "Player", "org.example.player", "Player", "/bin/sleep");
    const std::string realSleep = [] {
        char target[4096] = {};
        return ::realpath("/bin/sleep", target) ? std::string(target) : std::string();
    }();
    SpawnedChild outsider({"/bin/sleep", "30"});
    SpawnedChild app({"/usr/bin/setsid", exe, "-c",
                      "/bin/sleep 30 & (/bin/sleep 31 &) ; '" + other + "' 32 & wait"});
    Leftovers leftovers;

    // The application, its two helpers and the other application, all started.
    std::vector<ProcessIdentity> sleeps;
    std::vector<ProcessIdentity> players;
    ASSERT_TRUE(waitFor([&] {
        const ProcessTable table = ProcessTable::read();
        sleeps.clear();
        for (const ProcessIdentity& sleep : runningProgram(table, realSleep)) {
            if (const ProcessInfo* info = table.find(sleep.pid);
                info && info->processGroup == app.pid()) {
                sleeps.push_back(sleep);
            }
        }
        players = runningProgram(table, other);
        return sleeps.size() == 2 && players.size() == 1;
    }));
    leftovers.processes = sleeps;
    leftovers.processes.push_back(players.front());
    const auto root = readProcess(app.pid());
    ASSERT_TRUE(root);

    EXPECT_TRUE(RunningAppsSampler::forceQuit(root->pid, root->startTime));
    EXPECT_EQ(app.waitForEnd(5), SIGKILL);
    for (const ProcessIdentity& sleep : sleeps) {
        EXPECT_TRUE(waitFor([&] { return !running(sleep); })) << "helper " << sleep.pid;
    }
    EXPECT_TRUE(running(players.front())) << "another application was ended";
    EXPECT_TRUE(outsider.isRunning());
}

// An application started without a process group of its own shares its starter's: quitting it
// ends it and its helper, never the rest of that group (this test process among them).
TEST(ApplicationProcesses, QuitLeavesTheGroupItDoesNotLead) {
    TempDir apps;
    const std::string exe = testsupport::makeAppBundle(apps.path(), "Viewer", "org.example.viewer",
                                                       "Viewer", "/bin/sh");
    SpawnedChild sibling({"/bin/sleep", "30"});
    SpawnedChild app({exe, "-c", "/bin/sleep 30 & wait"});
    Leftovers leftovers;
    std::vector<ProcessIdentity> helpers;
    ASSERT_TRUE(waitFor([&] {
        const ProcessTable table = ProcessTable::read();
        helpers.clear();
        const auto children = table.childrenByParent();
        if (const auto found = children.find(app.pid()); found != children.end()) {
            for (const pid_t pid : found->second) {
                helpers.push_back({pid, table.find(pid)->startTime});
            }
        }
        const ProcessInfo* started = table.find(app.pid());
        return !helpers.empty() && started && started->executable == exe;
    }));
    leftovers.processes = helpers;
    const auto root = readProcess(app.pid());
    ASSERT_TRUE(root);
    ASSERT_EQ(root->processGroup, ::getpgrp());

    const ProcessTable table = ProcessTable::read();
    const auto members =
        applicationProcesses(table, {root->pid, root->startTime}, runningApplications(table));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members.front().pid, app.pid());
    EXPECT_EQ(members.back(), helpers.front());

    EXPECT_TRUE(RunningAppsSampler::quit(root->pid, root->startTime));
    EXPECT_EQ(app.waitForEnd(5), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return !running(helpers.front()); }));
    EXPECT_TRUE(sibling.isRunning());
}

// A desktop application scope is the application: every process in it is ended, also one that is
// no descendant of its root (a helper that went into the background), while a child that the
// desktop moved to a scope of its own (an application it opened) and a process outside are left.
// The processes are real; a captured process folder shows them in their scopes.
TEST(ApplicationProcesses, ForceQuitEndsEveryProcessOfTheScope) {
    SpawnedChild root({"/bin/sleep", "30"});
    SpawnedChild daemon({"/bin/sleep", "31"});
    SpawnedChild opened({"/bin/sleep", "32"});
    SpawnedChild outside({"/bin/sleep", "33"});
    std::vector<std::optional<ProcessInfo>> real;
    ASSERT_TRUE(waitFor([&] {
        real.clear();
        for (const pid_t pid : {root.pid(), daemon.pid(), opened.pid(), outside.pid()}) {
            real.push_back(readProcess(pid));
        }
        return std::all_of(real.begin(), real.end(),
                           [](const auto& process) { return process && process->name == "sleep"; });
    }));

    TempDir captured;
    const std::string slice = "/user.slice/user-1000.slice/user@1000.service/app.slice/";
    const std::string scope = slice + "app-gnome-org.example.Maps-4021.scope";
    const auto write = [&](const ProcessInfo& process, pid_t parent, const std::string& cgroup) {
        testsupport::writeFakeProcess(captured.path(), {.pid = process.pid,
                                                        .parent = parent,
                                                        .group = process.pid,
                                                        .name = "sleep",
                                                        .startTime = process.startTime,
                                                        .executable = "/usr/bin/sleep",
                                                        .cgroup = cgroup});
    };
    write(*real[0], 1, scope);
    write(*real[1], 1, scope);
    write(*real[2], real[0]->pid, slice + "app-gnome-org.example.Photos-4022.scope");
    write(*real[3], 1, "/user.slice/user-1000.slice/session-2.scope");
    platform::Environment environment = *platform::Environment::current();
    environment.procRoot = captured.path();
    platform::ScopedEnvironment scoped(environment);

    const auto listed = runningApplications();
    ASSERT_EQ(listed.size(), 2u) << "one application a scope";
    EXPECT_EQ(listed[0].bundleID, "org.example.Maps");
    EXPECT_EQ(listed[1].bundleID, "org.example.Photos");

    EXPECT_TRUE(RunningAppsSampler::forceQuit(real[0]->pid, real[0]->startTime));
    EXPECT_EQ(root.waitForEnd(5), SIGKILL);
    EXPECT_EQ(daemon.waitForEnd(5), SIGKILL);
    EXPECT_TRUE(opened.isRunning());
    EXPECT_TRUE(outside.isRunning());
}

} // namespace
} // namespace ferrow
