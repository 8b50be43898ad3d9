/*
 * Tests ProcessReader, which reads a process table, footprints and environment values from a
 * process folder. It is run against trees written by writeFakeProcess and against real children
 * under the system's process folder. The captured-tree tests check that each table() call reads
 * everything again and that environmentValue finds a variable by its exact name. The real-process
 * tests check that an exec is followed under the same pid and start time, that files are closed
 * once a process ends, and that footprints follow memory growth. The last test checks that
 * ApplicationLookups keeps a lookup only while the same pid and start time run.
 */
#include "host/running/ProcessReader.h"

#include "host/running/RunningApplications.h"
#include "platform/Environment.h"
#include "support/AppBundleFixture.h"
#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::TempDir;
using testsupport::writeFakeProcess;

// A captured tree changes between two reads of the same reader: each read shows the tree as it is
// then, whether a file was rewritten in place or the process folder was replaced.
TEST(ProcessReader, CapturedTreeIsReadAfreshEachTime) {
    TempDir proc;
    // Footprints are reported in bytes: 10 KiB of anonymous memory reads as 10240.
    writeFakeProcess(proc.path(), {.pid = 7,
                                   .name = "first",
                                   .startTime = 100,
                                   .userTicks = 1,
                                   .executable = "/usr/bin/first",
                                   .cgroup = "/a.scope",
                                   .anonymousKiB = 10});
    // A second process, removed before the changes so each later table has exactly one entry.
    writeFakeProcess(proc.path(), {.pid = 8, .executable = "/usr/bin/gone"});
    // Built once and reused for every read below.
    ProcessReader reader(proc.path(), ::getuid());
    ASSERT_EQ(reader.table().processes().size(), 2u);
    EXPECT_EQ(reader.footprint(7), 10 * 1024);

    struct Change {
        std::string what;
        testsupport::FakeProcess process;
        bool replaceFolder;
    };
    // Both changes keep pid 7. The first also keeps the start time of 100, so only a reader that
    // rereads the files sees the new values; the second starts at 900, as a new process would.
    const std::vector<Change> changes{
        {"rewritten in place",
         {.pid = 7,
          .name = "second",
          .startTime = 100,
          .userTicks = 5,
          .executable = "/usr/bin/second",
          .cgroup = "/b.scope",
          .anonymousKiB = 20},
         false},
        {"folder replaced by a new process",
         {.pid = 7,
          .name = "third",
          .startTime = 900,
          .userTicks = 2,
          .executable = "/usr/bin/third",
          .cgroup = "/c.scope",
          .anonymousKiB = 30},
         true},
    };
    testsupport::removeTree(proc / "8");
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        if (change.replaceFolder) {
            testsupport::removeTree(proc / "7");
        } else {
            // In place, only the exe entry is removed before the rewrite; the other files of the
            // folder stay.
            std::filesystem::remove(proc / "7/exe");
        }
        writeFakeProcess(proc.path(), change.process);
        const ProcessTable table = reader.table();
        ASSERT_EQ(table.processes().size(), 1u);
        const ProcessInfo& info = table.processes().front();
        EXPECT_EQ(info.name, change.process.name);
        EXPECT_EQ(info.startTime, change.process.startTime);
        // cpuTicks is compared with the user ticks written, the only ticks set here.
        EXPECT_EQ(info.cpuTicks, change.process.userTicks);
        EXPECT_EQ(info.executable, change.process.executable);
        EXPECT_EQ(info.cgroup, change.process.cgroup);
        EXPECT_EQ(reader.footprint(7), change.process.anonymousKiB * 1024);
    }
    // Checked after the last read, once both changes have been seen.
    EXPECT_EQ(reader.openFiles(), 0u) << "a captured tree keeps nothing open";
}

// A real process that starts another program under the same command name (a wrapper that runs
// the program it wraps) keeps its pid and start time; the reader that kept its files open still
// reports the new executable, and closes the files once the process is gone.
// A variable is found by its whole name, past the first read's worth of other variables, in the
// last entry without its NUL too; nothing for a file that is missing or names it not at all.
TEST(ProcessReader, EnvironmentValueOfCapturedProcesses) {
    TempDir proc;
    // Built with an explicit count, since constructing a std::string from "\0" would give an empty
    // string.
    const std::string nul(1, '\0');
    // A single entry of just over 40 KiB, so the variable after it is found only if reading goes
    // on.
    const std::string padding = "PADDING=" + std::string(40 * 1024, 'x') + nul;
    struct Case {
        std::string what;
        std::optional<std::string> environ; // none: no environ file
        std::optional<std::string> expected;
    };
    // An empty value counts as found. An entry named APPIMAGE without "=", or a name that merely
    // contains it, does not match, and of two entries the first wins.
    const std::vector<Case> cases{
        {"plain", "HOME=/home/u" + nul + "APPIMAGE=/a/Editor.AppImage" + nul, "/a/Editor.AppImage"},
        {"after 40 KiB", padding + "APPIMAGE=/a/Far.AppImage" + nul, "/a/Far.AppImage"},
        {"last entry without its NUL", "A=1" + nul + "APPIMAGE=/a/Last", "/a/Last"},
        {"the first of two", "APPIMAGE=/first" + nul + "APPIMAGE=/second" + nul, "/first"},
        {"empty value", "APPIMAGE=" + nul, ""},
        {"names that start alike", "APPIMAGE_X=/x" + nul + "XAPPIMAGE=/y" + nul + "APPIMAGE" + nul,
         std::nullopt},
        {"empty file", "", std::nullopt},
        {"no file", std::nullopt, std::nullopt},
    };
    // The cases get pids 101 upward in order; the second loop counts from 100 again to reach the
    // same ones.
    pid_t pid = 100;
    for (const Case& c : cases) {
        writeFakeProcess(proc.path(), {.pid = ++pid});
        if (c.environ) {
            testsupport::writeFile(proc / (std::to_string(pid) + "/environ"), *c.environ);
        }
    }
    ProcessReader reader(proc.path(), ::getuid());
    pid = 100;
    for (const Case& c : cases) {
        EXPECT_EQ(reader.environmentValue(++pid, "APPIMAGE"), c.expected) << c.what;
    }
    // No folder was written for pid 999.
    EXPECT_EQ(reader.environmentValue(999, "APPIMAGE"), std::nullopt);
}

// A real process's environment as it was started.
TEST(ProcessReader, EnvironmentValueOfARealProcess) {
    // env sets the variable and then runs sleep, so sleep starts with it in its environment.
    testsupport::SpawnedChild child(
        {"/usr/bin/env", "APPIMAGE=/home/u/Applications/Editor.AppImage", "/bin/sleep", "30"});
    // Reads the system process folder directly.
    ProcessReader reader("/proc", ::getuid());
    std::optional<std::string> value;
    // Up to 500 tries, 5 ms apart, about 2.5 s in all.
    for (int attempt = 0; attempt < 500 && !value; ++attempt) {
        // env replaces itself with sleep; until then the variable is not there yet.
        value = reader.environmentValue(child.pid(), "APPIMAGE");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(value, "/home/u/Applications/Editor.AppImage");
    // A name that is not set gives nothing.
    EXPECT_EQ(reader.environmentValue(child.pid(), "NO_SUCH_VARIABLE_SET"), std::nullopt);
}

TEST(ProcessReader, RealProcessFollowsAnExecAndEnds) {
    TempDir dir;
    // Both copies are named tool, so the command name stays the same across the exec and only the
    // executable path tells them apart.
    const std::string wrapper = dir / "wrapper/tool";
    const std::string program = dir / "program/tool";
    const std::string go = dir / "go";
    std::filesystem::create_directories(dir / "wrapper");
    std::filesystem::create_directories(dir / "program");
    std::filesystem::copy_file("/bin/sh", wrapper);
    std::filesystem::copy_file("/bin/sleep", program);
    testsupport::SpawnedChild child(
        {wrapper, "-c", "while [ ! -e " + go + " ]; do :; done; exec " + program + " 30"});
    ASSERT_GT(child.pid(), 0);
    // Reads a fresh table on each call, apart from the reader under test.
    const auto executableNow = [&child] {
        const ProcessTable table = ProcessTable::read();
        const ProcessInfo* info = table.find(child.pid());
        return info ? info->executable : std::string();
    };
    const auto waitForExecutable = [&](const std::string& wanted) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (executableNow() != wanted && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return executableNow() == wanted;
    };
    ASSERT_TRUE(waitForExecutable(wrapper));

    // Created while the wrapper runs, so its first table sees the wrapper.
    ProcessReader reader(platform::Environment::current()->procRoot, ::getuid());
    const ProcessTable before = reader.table();
    ASSERT_NE(before.find(child.pid()), nullptr);
    EXPECT_EQ(before.find(child.pid())->executable, wrapper);
    EXPECT_EQ(before.find(child.pid())->name, "tool");
    // Reading real processes keeps files open, unlike the captured tree.
    EXPECT_GT(reader.openFiles(), 0u);
    EXPECT_GT(reader.footprint(child.pid()).value_or(0), 0);

    testsupport::writeFile(go, "");
    ASSERT_TRUE(waitForExecutable(program));
    const ProcessTable after = reader.table();
    ASSERT_NE(after.find(child.pid()), nullptr);
    EXPECT_EQ(after.find(child.pid())->name, "tool");
    // exec keeps the pid and the start time, so the same entry now names the program.
    EXPECT_EQ(after.find(child.pid())->startTime, before.find(child.pid())->startTime);
    EXPECT_EQ(after.find(child.pid())->executable, program);

    ::kill(child.pid(), SIGKILL);
    ASSERT_EQ(child.waitForEnd(5), SIGKILL);
    const ProcessTable gone = reader.table();
    EXPECT_EQ(gone.find(child.pid()), nullptr);
    EXPECT_EQ(reader.footprint(child.pid()), std::nullopt);
    // The ended process's files are closed: at most three stay open for each process still listed.
    EXPECT_LE(reader.openFiles(), 3 * gone.processes().size());
}

// The footprint of a process whose memory grows between two tables is read anew, not taken from
// the previous table.
TEST(ProcessReader, RealProcessFootprintFollowsItsMemory) {
    TempDir dir;
    const std::string go = dir / "go";
    // Once go appears, the shell builds a 40,000,000-byte string in a variable, which grows its
    // memory before it sleeps.
    testsupport::SpawnedChild child(
        {"/bin/sh", "-c",
         "while [ ! -e " + go +
             " ]; do :; done; x=$(head -c 40000000 /dev/zero | tr '\\0' a); "
             "sleep 30"});
    ASSERT_GT(child.pid(), 0);
    const std::string procRoot = platform::Environment::current()->procRoot;
    ProcessReader reader(procRoot, ::getuid());
    std::optional<std::int64_t> before;
    // Three tables before the growth give the reader earlier tables whose footprint it could
    // otherwise reuse.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(reader.table().find(child.pid()), nullptr);
        before = reader.footprint(child.pid());
    }
    ASSERT_TRUE(before);

    testsupport::writeFile(go, "");
    // Half of what the shell allocates, leaving a margin.
    constexpr std::int64_t grown = 20'000'000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits up to 20 s, using processFootprint, which reads the folder directly, until the child
    // has grown.
    while (processFootprint(procRoot, child.pid()).value_or(0) < *before + grown &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(processFootprint(procRoot, child.pid()).value_or(0), *before + grown);
    ASSERT_NE(reader.table().find(child.pid()), nullptr);
    // The reader's next table must show the grown footprint, not the earlier one.
    EXPECT_GE(reader.footprint(child.pid()).value_or(0), *before + grown);
}

// Lookups are kept for the same process; a pid that names a new process is looked up anew.
TEST(ApplicationLookups, KeptForTheSameProcessOnly) {
    TempDir root;
    const std::string proc = root / "proc";
    const std::string exe =
        testsupport::makeAppBundle(root / "Apps", "Foo", "com.example.foo", "Foo One");
    // Pid 10, started at 50, runs the Foo bundle, which is named Foo One.
    writeFakeProcess(proc, {.pid = 10, .startTime = 50, .executable = exe});
    ApplicationLookups lookups;
    const auto first = runningApplications(ProcessTable::read(proc, ::getuid()), lookups);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].name, "Foo One");

    // Renames the bundle in place while the pid and start time stay the same.
    testsupport::makeAppBundle(root / "Apps", "Foo", "com.example.foo", "Foo Two");
    const auto same = runningApplications(ProcessTable::read(proc, ::getuid()), lookups);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].name, "Foo One") << "the running process was looked up already";

    testsupport::removeTree(proc + "/10");
    // Same pid with a new start time is a new process, so the bundle is read again.
    writeFakeProcess(proc, {.pid = 10, .startTime = 80, .executable = exe});
    const auto restarted = runningApplications(ProcessTable::read(proc, ::getuid()), lookups);
    ASSERT_EQ(restarted.size(), 1u);
    EXPECT_EQ(restarted[0].name, "Foo Two");

    testsupport::removeTree(proc + "/10");
    // With the process gone the list is empty, and its lookup is dropped.
    EXPECT_TRUE(runningApplications(ProcessTable::read(proc, ::getuid()), lookups).empty());
    EXPECT_EQ(lookups.size(), 0u);
}

} // namespace
} // namespace ferrow
