/*
 * Checks ProcessTable and the free functions beside it against fake proc folders written by
 * writeFakeProcess, and against a real child process. A table is read from a root folder and a
 * uid. It lists the readable numeric entries in pid order, lets find look up one pid, and lets
 * childrenByParent group processes under their parents. It leaves executable and cgroup empty for
 * processes of another uid. processFootprint adds up the memory lines of a status file in bytes,
 * and signalProcess signals a pid only while its start time still matches.
 */
#include "host/running/ProcessTable.h"

#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::FakeProcess;
using testsupport::TempDir;
using testsupport::writeFakeProcess;

TEST(ProcessTable, ReadsCapturedProcessFolder) {
    TempDir proc;
    writeFakeProcess(proc.path(), {.pid = 1, .parent = 0, .name = "init", .startTime = 5});
    // The name holds ") (", so reading it only up to the first closing parenthesis would cut it
    // short and shift every later stat field.
    writeFakeProcess(proc.path(), {.pid = 40,
                                   .parent = 1,
                                   .name = "odd) (name",
                                   .startTime = 7777,
                                   .userTicks = 300,
                                   .systemTicks = 45,
                                   .executable = "/opt/Odd.app/Contents/MacOS/Odd",
                                   .cgroup = "/user.slice/app.slice/app-gnome-odd-42.scope"});
    // State 'Z' marks a zombie, and the process is still listed.
    writeFakeProcess(proc.path(), {.pid = 41, .parent = 40, .state = 'Z'});
    writeFakeProcess(proc.path(), {.pid = 9, .parent = 1});
    // Not processes, or not readable as one.
    testsupport::makeDirs(proc / "self");
    // A folder named with a leading zero is expected to be left out like any non-pid name, and
    // 77's stat file is cut off inside the name.
    testsupport::makeDirs(proc / "0123");
    testsupport::writeFile(proc / "77/stat", "77 (broken");
    testsupport::writeFile(proc / "uptime", "1.0 2.0\n");

    const ProcessTable table = ProcessTable::read(proc.path(), ::getuid());

    std::vector<pid_t> pids;
    for (const auto& info : table.processes()) {
        pids.push_back(info.pid);
    }
    // The processes were written in the order 1, 40, 41, 9 but come back sorted by pid.
    EXPECT_EQ(pids, (std::vector<pid_t>{1, 9, 40, 41}));

    const ProcessInfo* odd = table.find(40);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->name, "odd) (name");
    EXPECT_EQ(odd->parentPid, 1);
    EXPECT_EQ(odd->startTime, 7777u);
    // cpuTicks is user plus system ticks: 300 + 45 = 345.
    EXPECT_EQ(odd->cpuTicks, 345u);
    EXPECT_EQ(odd->executable, "/opt/Odd.app/Contents/MacOS/Odd");
    EXPECT_EQ(odd->cgroup, "/user.slice/app.slice/app-gnome-odd-42.scope");
    EXPECT_FALSE(odd->isZombie());
    EXPECT_TRUE(table.find(41)->isZombie());
    // The broken stat of 77 gives no entry at all rather than a partial one.
    EXPECT_EQ(table.find(77), nullptr);

    const auto children = table.childrenByParent();
    // Children come in pid order, so 9 precedes 40 although 40 was written first.
    EXPECT_EQ(children.at(1), (std::vector<pid_t>{9, 40}));
    EXPECT_EQ(children.at(40), (std::vector<pid_t>{41}));
}

TEST(ProcessTable, LeavesOtherUsersDetailsUnread) {
    TempDir proc;
    writeFakeProcess(proc.path(), {.pid = 5, .executable = "/usr/bin/mine"});
    writeFakeProcess(proc.path(), {.pid = 6, .executable = "/usr/bin/theirs"});
    const uid_t me = ::getuid();
    const uid_t other = me + 4242;
    // Giving the folder to another uid needs the right to change owners; without that right the
    // test stops here.
    ASSERT_EQ(::lchown((proc / "6").c_str(), other, static_cast<gid_t>(-1)), 0)
        << "the test needs to give a folder away";

    const ProcessTable table = ProcessTable::read(proc.path(), me);
    EXPECT_EQ(table.find(5)->executable, "/usr/bin/mine");
    // Another user's process still has its uid known, but its executable and cgroup are not read.
    EXPECT_EQ(table.find(6)->uid, other);
    EXPECT_EQ(table.find(6)->executable, "");
    EXPECT_EQ(table.find(6)->cgroup, "");
}

TEST(ProcessTable, MissingRootGivesEmptyTable) {
    // A missing root is not an error, only an empty table.
    EXPECT_TRUE(ProcessTable::read("/nonexistent/proc", 0).processes().empty());
}

TEST(ProcessFootprint, CountsAnonymousSharedAndSwappedMemory) {
    TempDir proc;
    writeFakeProcess(proc.path(),
                     {.pid = 3, .anonymousKiB = 2000, .sharedKiB = 100, .swapKiB = 24});
    // (2000 + 100 + 24) KiB is 2124 * 1024 = 2174976 bytes.
    EXPECT_EQ(processFootprint(proc.path(), 3), (2000 + 100 + 24) * 1024);

    // A kernel thread's status has no memory lines at all.
    testsupport::writeFile(proc / "4/status", "Name:\tkworker/0:1\nState:\tI (idle)\n");
    // No memory lines gives 0, not nullopt, because the status file itself was readable.
    EXPECT_EQ(processFootprint(proc.path(), 4), 0);
    // Older kernels give only the resident total.
    testsupport::writeFile(proc / "8/status", "Name:\told\nVmRSS:\t 300 kB\n");
    // With no anonymous or shared line present, VmRSS is counted in their place.
    EXPECT_EQ(processFootprint(proc.path(), 8), 300 * 1024);

    // A pid with no status file gives nullopt.
    EXPECT_EQ(processFootprint(proc.path(), 12345), std::nullopt);
}

TEST(ProcessFootprint, FiguresBeyondSixtyFourBitsGiveNothing) {
    TempDir proc;
    // 2^52 KiB is 2^62 bytes: each fits, the sum of two does not.
    const std::string huge = "4503599627370496 kB\n";
    testsupport::writeFile(proc / "5/status", "RssAnon:\t" + huge + "VmSwap:\t" + huge);
    // 2^62 + 2^62 = 2^63 bytes is past the largest int64_t, so the whole figure is refused.
    EXPECT_EQ(processFootprint(proc.path(), 5), std::nullopt);
    testsupport::writeFile(proc / "6/status", "VmRSS:\t" + huge + "VmSwap:\t" + huge);
    // The same overflow reached through the VmRSS line is refused too.
    EXPECT_EQ(processFootprint(proc.path(), 6), std::nullopt);
    // A figure that does not fit in bytes on its own is left out, as an unreadable line is.
    testsupport::writeFile(proc / "7/status", "RssAnon:\t9007199254740992 kB\nVmSwap:\t1 kB\n");
    // 9007199254740992 KiB is 2^53 KiB, or 2^63 bytes, one past the int64_t range, so only the 1
    // KiB of swap counts.
    EXPECT_EQ(processFootprint(proc.path(), 7), 1024);
    testsupport::writeFile(proc / "9/status", "RssAnon:\t" + huge + "VmSwap:\t1 kB\n");
    // 2^62 bytes plus 1024 still fits, so this sum is returned whole.
    EXPECT_EQ(processFootprint(proc.path(), 9), (std::int64_t{1} << 62) + 1024);
}

TEST(ProcessTable, SeesARealChildAndSignalsOnlyThatProcess) {
    testsupport::SpawnedChild child({"/bin/sleep", "30"});
    ASSERT_GT(child.pid(), 0);

    // With no arguments the table finds the real child, so it reads the live system.
    const ProcessTable table = ProcessTable::read();
    const ProcessInfo* info = table.find(child.pid());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->parentPid, ::getpid());
    EXPECT_GT(info->startTime, 0u);
    char real[PATH_MAX];
    ASSERT_NE(::realpath("/bin/sleep", real), nullptr);
    // The child may still be between fork and exec when the table is read.
    if (info->name == "sleep") {
        EXPECT_EQ(info->executable, real);
    }

    // Another process under the same pid would have another start time: refused.
    EXPECT_FALSE(signalProcess({child.pid(), info->startTime + 1}, SIGTERM));
    EXPECT_FALSE(signalProcess({child.pid(), info->startTime - 1}, SIGTERM));
    // A result of -1 from waitForEnd(0.1) means the child is still running after a tenth of a
    // second, so the refused signals were never sent.
    EXPECT_EQ(child.waitForEnd(0.1), -1);

    EXPECT_TRUE(signalProcess({child.pid(), info->startTime}, SIGTERM));
    // Only the exact pair of pid and start time reaches the child, which then ends by SIGTERM.
    EXPECT_EQ(child.waitForEnd(5), SIGTERM);

    // Gone: nothing to signal.
    EXPECT_FALSE(signalProcess({child.pid(), info->startTime}, SIGTERM));
    // Pid 0 is refused outright; given to kill(2), it would mean the caller's whole process group.
    EXPECT_FALSE(signalProcess({0, 0}, SIGTERM));
}

} // namespace
} // namespace ferrow
