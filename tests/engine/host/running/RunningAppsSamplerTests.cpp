/*
 * Checks RunningAppsSampler, which turns each running application into one RunningAppStat by
 * walking the application's process tree. Each sample adds up the tree's process count and memory,
 * measures CPU as the ticks used since the previous sample over the time the injected clock
 * advanced, and puts the largest memory first, with pid order among equals. The fixture captures
 * proc folders in a temporary root and hands the sampler a clock that reads now_, so each test
 * moves time by hand between samples. Further tests check tree order, parent cycles, the
 * 400-process cut, the protection rule and quitting real processes.
 */
#include "host/running/RunningAppsSampler.h"

#include "host/running/ProcessTable.h"

#include "platform/Environment.h"
#include "support/AppBundleFixture.h"
#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>
#include <tuple>

#include <unistd.h>

namespace ferrow {
namespace {

using testsupport::FakeProcess;
using testsupport::TempDir;
using testsupport::writeFakeProcess;
using namespace std::chrono_literals;

// A captured process folder and a clock the test moves by hand.
class RunningAppsSamplerFixture : public ::testing::Test {
protected:
    // root_ and now_ are declared before scoped_, so both already exist when environment() reads
    // root_.
    RunningAppsSamplerFixture() : scoped_(environment()) {}

    platform::Environment environment() {
        platform::Environment env = *platform::Environment::current();
        env.procRoot = root_ / "proc";
        return env;
    }

    std::string proc() const { return root_ / "proc"; }
    std::string apps() const { return root_ / "Applications"; }

    // The clock captures this, so a sampler must not outlive the fixture.
    RunningAppsSampler sampler() {
        return RunningAppsSampler([this] { return now_; });
    }

    TempDir root_;
    std::chrono::steady_clock::time_point now_{std::chrono::seconds(1000)};
    platform::ScopedEnvironment scoped_;
};

TEST_F(RunningAppsSamplerFixture, SumsTheWholeTreeAndMeasuresCPUSinceThePreviousSample) {
    const std::string big = testsupport::makeAppBundle(apps(), "Big", "com.example.big", "Big");
    const std::string small =
        testsupport::makeAppBundle(apps(), "Small", "com.example.small", std::nullopt);
    const std::string anonymous =
        testsupport::makeAppBundle(apps(), "Anon", std::nullopt, std::nullopt);
    // CPU figures below are written in these ticks, so ticks / 2 is half a second.
    const auto ticks = clockTicksPerSecond();
    // Big: the application, two helpers and a helper's helper. Small: one process.
    writeFakeProcess(proc(),
                     {.pid = 100, .userTicks = 10, .executable = big, .anonymousKiB = 1000});
    writeFakeProcess(proc(), {.pid = 101,
                              .parent = 100,
                              .userTicks = 5,
                              .executable = "/usr/bin/h1",
                              .anonymousKiB = 200});
    writeFakeProcess(proc(),
                     {.pid = 102, .parent = 100, .executable = "/usr/bin/h2", .anonymousKiB = 300});
    writeFakeProcess(proc(), {.pid = 103,
                              .parent = 102,
                              .executable = "/usr/bin/h3",
                              .anonymousKiB = 400,
                              .swapKiB = 100});
    writeFakeProcess(proc(), {.pid = 200, .executable = small, .anonymousKiB = 500});
    writeFakeProcess(proc(), {.pid = 300, .executable = anonymous, .anonymousKiB = 500});

    RunningAppsSampler sampler = this->sampler();
    const auto first = sampler.sample();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].name, "Big");
    EXPECT_EQ(first[0].processCount, 4);
    // The whole tree: 1000 + 200 + 300 + 400 KiB of anonymous memory plus 100 of swap makes 2000
    // KiB, or 2048000 bytes.
    EXPECT_EQ(first[0].memory, (1000 + 200 + 300 + 400 + 100) * 1024);
    EXPECT_EQ(first[0].bundleURL, apps() + "/Big.app");
    // There is no earlier sample to compare with, so CPU starts at 0.
    EXPECT_EQ(first[0].cpu, 0.0);
    // Equal memory keeps pid order; no name falls back to the identifier, then to the pid.
    EXPECT_EQ(first[1].name, "com.example.small");
    EXPECT_EQ(first[2].name, "PID 300");
    EXPECT_EQ(first[2].processCount, 1);

    // Two seconds later Big's processes have used one second of CPU time between them, and
    // helper 102's pid now names a new process whose own counter is smaller.
    now_ += 2s;
    writeFakeProcess(proc(), {.pid = 100, .userTicks = 10 + ticks / 2, .executable = big});
    writeFakeProcess(proc(), {.pid = 101,
                              .parent = 100,
                              .userTicks = 5,
                              .systemTicks = ticks / 2,
                              .executable = "/usr/bin/h1"});
    // Removed first, so that no file of the old 102 is left next to the new one.
    testsupport::removeTree(proc() + "/102");
    writeFakeProcess(proc(),
                     {.pid = 102, .parent = 100, .startTime = 5000, .userTicks = 3 * ticks});
    writeFakeProcess(proc(), {.pid = 200, .userTicks = 2 * ticks, .executable = small});
    const auto second = sampler.sample();
    ASSERT_EQ(second.size(), 3u);
    const auto bigStat = std::find_if(second.begin(), second.end(),
                                      [](const RunningAppStat& s) { return s.pid == 100; });
    ASSERT_NE(bigStat, second.end());
    // Half a second of ticks in 100 and half in 101, over 2 s, gives 0.5; counting the new 102's 3
    // * ticks would give 2.0.
    EXPECT_DOUBLE_EQ(bigStat->cpu, 0.5);
    const auto smallStat = std::find_if(second.begin(), second.end(),
                                        [](const RunningAppStat& s) { return s.pid == 200; });
    // 2 * ticks over 2 s is one full CPU.
    EXPECT_DOUBLE_EQ(smallStat->cpu, 1.0);
}

TEST_F(RunningAppsSamplerFixture, LeavesOutApplicationsThatCannotBeMeasured) {
    const std::string app = testsupport::makeAppBundle(apps(), "Gone", "com.example.gone", "Gone");
    writeFakeProcess(proc(), {.pid = 10, .executable = app});
    ::unlink((proc() + "/10/status").c_str());
    // Without a status file the footprint is unknown, and the whole application is dropped rather
    // than shown with partial figures.
    EXPECT_TRUE(sampler().sample().empty());
}

TEST_F(RunningAppsSamplerFixture, CutsAHugeTreeAt400Processes) {
    const std::string app =
        testsupport::makeAppBundle(apps(), "Forky", "com.example.forky", "Forky");
    writeFakeProcess(proc(), {.pid = 10, .executable = app, .anonymousKiB = 1});
    // 450 more processes: those whose pid is divisible by 3 hang below the one before, and the
    // rest sit directly below 10.
    for (pid_t pid = 11; pid < 11 + 450; ++pid) {
        writeFakeProcess(proc(),
                         {.pid = pid, .parent = pid % 3 == 0 ? pid - 1 : 10, .anonymousKiB = 1});
    }
    const auto stats = sampler().sample();
    ASSERT_EQ(stats.size(), 1u);
    // The tree is cut at 400 of its 451 processes, and memory is added up only over the ones
    // counted, 400 KiB.
    EXPECT_EQ(stats[0].processCount, 400);
    EXPECT_EQ(stats[0].memory, 400 * 1024);
}

TEST(RunningAppsSamplerTree, RootFirstThenLastChildBranchFirst) {
    const std::map<pid_t, std::vector<pid_t>> children{{1, {2, 3}}, {2, {4}}, {3, {5, 6}}};
    // This is stack order: 1 first, then its last child 3 with 3's children from the last, 6 and
    // 5, before 2 and 4.
    EXPECT_EQ(RunningAppsSampler::tree(1, children), (std::vector<pid_t>{1, 3, 6, 5, 2, 4}));
    // A root with no children gives just itself, even when it is absent from the map.
    EXPECT_EQ(RunningAppsSampler::tree(9, children), (std::vector<pid_t>{9}));
}

TEST(RunningAppsSamplerTree, ParentCyclesCountEachProcessOnce) {
    using Children = std::map<pid_t, std::vector<pid_t>>;
    const std::vector<std::tuple<std::string, Children, pid_t, std::vector<pid_t>>> cases{
        {"the root's parent is its child", {{1, {2}}, {2, {1}}}, 1, {1, 2}},
        {"its own parent", {{5, {5, 6}}}, 5, {5, 6}},
        {"a cycle below the root", {{1, {2}}, {2, {3}}, {3, {2, 4}}}, 1, {1, 2, 3, 4}},
        {"one child listed twice", {{1, {2, 2}}}, 1, {1, 2}},
    };
    for (const auto& [name, children, root, expected] : cases) {
        EXPECT_EQ(RunningAppsSampler::tree(root, children), expected) << name;
    }
}

TEST_F(RunningAppsSamplerFixture, AParentCycleCountsEachProcessOnce) {
    const std::string app = testsupport::makeAppBundle(apps(), "Loop", "com.example.loop", "Loop");
    writeFakeProcess(proc(), {.pid = 10, .parent = 11, .executable = app, .anonymousKiB = 1});
    // 10 and 11 are each other's parent, so each lies in the other's tree.
    writeFakeProcess(proc(), {.pid = 11, .parent = 10, .anonymousKiB = 1});
    const auto stats = sampler().sample();
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].processCount, 2);
    EXPECT_EQ(stats[0].memory, 2 * 1024);
}

TEST(RunningAppStat, ProtectsTheFileManagerAndItself) {
    RunningAppStat stat;
    EXPECT_TRUE(stat.isProtected(std::nullopt)); // both without identifier
    EXPECT_FALSE(stat.isProtected("org.example.self"));
    stat.bundleID = "com.apple.finder";
    // The file manager's identifier is protected whatever the own identifier is.
    EXPECT_TRUE(stat.isProtected("org.example.self"));
    stat.bundleID = "org.example.self";
    EXPECT_TRUE(stat.isProtected("org.example.self"));
    // With no own identifier, a stat that has an identifier is not protected.
    EXPECT_FALSE(stat.isProtected(std::nullopt));
}

TEST(RunningAppsSampler, SamplesARealBundleAndQuitsOnlyThatProcess) {
    TempDir apps;
    const std::string exe =
        testsupport::makeAppBundle(apps.path(), "Fake", "com.example.fake", "Fake App", "/bin/sh");
    testsupport::SpawnedChild child({exe, "-c", "/bin/sleep 5 & /bin/sleep 5 & wait"});

    RunningAppsSampler sampler;
    std::optional<RunningAppStat> fake;
    // Polls for up to 2 s until the sampler sees all three.
    for (int i = 0; i < 400 && !(fake && fake->processCount == 3); ++i) {
        std::this_thread::sleep_for(5ms);
        for (const auto& stat : sampler.sample()) {
            if (stat.pid == child.pid()) {
                fake = stat;
            }
        }
    }
    ASSERT_TRUE(fake);
    EXPECT_EQ(fake->name, "Fake App");
    EXPECT_EQ(fake->bundleID, "com.example.fake");
    EXPECT_EQ(fake->processCount, 3);
    EXPECT_GT(fake->memory, 0);
    // The tree starts with the shell itself, and its last element is one of the sleeps.
    const auto helpers =
        RunningAppsSampler::tree(child.pid(), RunningAppsSampler::childrenByParent());

    // The same pid with another start time is another process: refused, nothing happens.
    RunningAppStat reused = *fake;
    // The same pid with another start time must count as another process.
    reused.startTime += 1;
    EXPECT_FALSE(RunningAppsSampler::quit(reused));
    EXPECT_FALSE(RunningAppsSampler::forceQuit(reused));
    EXPECT_EQ(child.waitForEnd(0.1), -1);
    // A process that is no application is not quit either.
    const auto sleeper = readProcess(helpers.back());
    ASSERT_TRUE(sleeper);
    // The pid and start time are right, but a sleep is no application, so quit refuses it.
    EXPECT_FALSE(RunningAppsSampler::quit(sleeper->pid, sleeper->startTime));

    EXPECT_TRUE(RunningAppsSampler::quit(*fake));
    EXPECT_EQ(child.waitForEnd(5), SIGTERM);
    // Once the shell has ended there is nothing left to quit.
    EXPECT_FALSE(RunningAppsSampler::quit(*fake));
    for (const pid_t pid : helpers) {
        // Skips the shell, whose parent is this test process; the sleeps left behind are killed by
        // pid and start time.
        if (const auto helper = readProcess(pid); helper && helper->parentPid != ::getpid()) {
            signalProcess({pid, helper->startTime}, SIGKILL);
        }
    }
}

} // namespace
} // namespace ferrow
