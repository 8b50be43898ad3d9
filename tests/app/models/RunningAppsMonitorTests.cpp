/*
 * Tests the running-applications monitor: sampling that starts and stops with a count of views, a
 * quit followed by a delayed refresh, freeing memory through a maintenance "purge" task behind an
 * administrator prompt, and the real samplers over a fake process folder and live child processes.
 * MonitorTest puts a ScriptedSystem and a HeldMaintenance into the standard engine services and
 * reads the scripted system's sample counter under its mutex. Time on the ManualScheduler moves
 * only when a test calls advance, so every interval is checked to the millisecond.
 */
#include "models/modules/RunningAppsMonitor.h"

#include "app/support/AppFixture.h"
#include "app/support/PerformanceFakes.h"
#include "app/support/Waiting.h"
#include "support/AppBundleFixture.h"
#include "support/FakeAdminBackend.h"
#include "support/ProcFixture.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"
#include "support/TestHome.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace brimvale {
namespace {

using testsupport::AppFixture;
using testsupport::HeldMaintenance;
using testsupport::ScriptedSystem;
using testsupport::waitFor;
using testsupport::waitUntil;
using namespace std::chrono_literals;

// Builds a one-process stat named "App <pid>"; the memory figure is what the tests compare against
// the monitor's list.
ferrow::RunningAppStat app(pid_t pid, std::int64_t memory) {
    ferrow::RunningAppStat stat;
    stat.pid = pid;
    stat.name = "App " + std::to_string(pid);
    stat.memory = memory;
    stat.processCount = 1;
    return stat;
}

class MonitorTest : public ::testing::Test {
protected:
    MonitorTest() {
        // Two applications, 25% CPU and warning pressure: the first sample should report two apps,
        // cpu 0.25 and 400 used of 1000.
        system->shared->apps = {app(10, 3000), app(11, 1000)};
        system->shared->system.cpu = 0.25;
        system->shared->system.memory = {1000, 400, ferrow::MemoryInfo::Pressure::warning};
    }
    // Each call builds a new monitor over the fixture's scripted system and held maintenance, with
    // the fixture's scheduler, so the test controls every timer the monitor sets.
    std::unique_ptr<RunningAppsMonitor> make() {
        EngineServices engines = EngineServices::standard();
        engines.system = system;
        engines.maintenance = maintenance;
        return std::make_unique<RunningAppsMonitor>(engines, scheduler);
    }
    // The counter is read under the scripted system's shared mutex, the same one the tests lock
    // when they replace its app list.
    int samples() const {
        const std::lock_guard lock(system->shared->mutex);
        return system->shared->appSamples;
    }

    // Timers on this scheduler fire only inside advance(), so nothing samples between the steps a
    // test takes.
    ManualScheduler scheduler;
    std::shared_ptr<ScriptedSystem> system = std::make_shared<ScriptedSystem>();
    std::shared_ptr<HeldMaintenance> maintenance = std::make_shared<HeldMaintenance>();
};

// Two views share the monitor: sampling starts with the first, goes on every 2 seconds while
// either is shown, and stops with the last; a stray stop changes nothing.
TEST_F(MonitorTest, SamplesOnlyWhileAViewIsShown) {
    auto monitor = make();
    // A stop before any start leaves the user count at 0, and 10 seconds of scheduler time then
    // produce no sample.
    monitor->stop();
    EXPECT_EQ(monitor->users(), 0);
    scheduler.advance(10'000);
    testsupport::drain();
    EXPECT_EQ(samples(), 0);

    QSignalSpy apps(monitor.get(), &RunningAppsMonitor::appsChanged);
    monitor->start();
    // The first start samples at once, with no scheduler advance.
    ASSERT_TRUE(waitUntil([&] { return apps.count() == 1; }));
    EXPECT_EQ(monitor->apps().size(), 2u);
    EXPECT_EQ(monitor->cpu(), 0.25);
    ASSERT_TRUE(monitor->memory());
    EXPECT_EQ(monitor->memory()->used, 400);

    // With one view already showing, this start adds no sample: the count stays at 1 until the
    // next 2-second tick.
    monitor->start(); // a second view only counts
    testsupport::drain();
    EXPECT_EQ(samples(), 1);
    scheduler.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return samples() == 2; }));

    // One of the two views is left, so sampling goes on; the app list is cut to one so the next
    // tick shows that it was read.
    monitor->stop();
    EXPECT_TRUE(monitor->isSampling());
    {
        const std::lock_guard lock(system->shared->mutex);
        system->shared->apps = {app(11, 1000)};
    }
    scheduler.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return monitor->apps().size() == 1; }));

    monitor->stop();
    EXPECT_FALSE(monitor->isSampling());
    EXPECT_EQ(monitor->users(), 0);
    // With no views left, even 20 seconds of scheduler time must add no sample; the drain and the
    // short sleep give any stray sampling work time to land before the count is compared.
    const int before = samples();
    scheduler.advance(20'000);
    testsupport::drain();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(samples(), before);
    // The last sample stays for a view that comes back.
    EXPECT_EQ(monitor->apps().size(), 1u);
}

TEST_F(MonitorTest, QuitAsksTheSamplerAndRefreshesOneAndAHalfSecondsLater) {
    auto monitor = make();
    // The quit is passed on to the system as the pid and the flag, before any refresh.
    monitor->quit(app(10, 3000), true);
    ASSERT_EQ(system->shared->quits.size(), 1u);
    EXPECT_EQ(system->shared->quits[0], std::make_pair(pid_t{10}, true));
    // The refresh is scheduled 1500 ms out: at 1499 ms nothing is sampled, and the next
    // millisecond brings the sample.
    scheduler.advance(1499);
    testsupport::drain();
    EXPECT_EQ(samples(), 0);
    scheduler.advance(1);
    ASSERT_TRUE(waitUntil([&] { return monitor->apps().size() == 2; }));
}

// One purge scenario; used holds the two used-memory readings the scripted system returns, before
// and after the purge, and line is the expected lastFreed text, or none when no purge runs.
struct PurgeCase {
    const char* name;
    bool hasPurge;
    std::vector<std::int64_t> used; // before, after
    bool promptCancelled;
    std::optional<QString> line;
};

class PurgeTest : public MonitorTest, public ::testing::WithParamInterface<PurgeCase> {};

TEST_P(PurgeTest, TellsWhatThePurgeFreed) {
    const PurgeCase& c = GetParam();
    // The fake admin backend stands in for the password prompt while adminScope lives;
    // answerCancelled makes that prompt come back cancelled.
    auto admin = std::make_shared<ferrow::testsupport::FakeAdminBackend>();
    const auto adminScope = ferrow::testsupport::useAdminBackend(admin);
    if (c.promptCancelled) {
        admin->answerCancelled();
    }
    if (c.hasPurge) {
        // Only with a "purge" task in the maintenance table is there anything to run; without it
        // freeUpRAM returns an already finished future and emits nothing.
        maintenance->table = {
            {"purge", "Free memory the system can free", "", "memorychip", true, {"true"}, false}};
    }
    system->shared->usedMemory = c.used;
    auto monitor = make();
    QSignalSpy freeing(monitor.get(), &RunningAppsMonitor::isFreeingRAMChanged);
    const QFuture<void> purge = monitor->freeUpRAM();
    if (!c.hasPurge) {
        EXPECT_TRUE(purge.isFinished());
        EXPECT_EQ(freeing.count(), 0);
        EXPECT_FALSE(monitor->lastFreed());
        return;
    }
    EXPECT_TRUE(monitor->isFreeingRAM());
    if (!c.promptCancelled) {
        // The pause before measuring again goes through the scheduler.
        ASSERT_TRUE(waitUntil([&] { return scheduler.pending() == 1; }));
        EXPECT_TRUE(monitor->isFreeingRAM());
        scheduler.advance(1000);
    }
    ASSERT_TRUE(waitFor(purge));
    EXPECT_FALSE(monitor->isFreeingRAM());
    EXPECT_EQ(monitor->lastFreed(), c.line);
    // The prompt is shown exactly once, whether it was answered or cancelled.
    EXPECT_EQ(admin->calls().size(), 1u);
    // The figures are refreshed after a purge, not after a cancelled prompt.
    if (c.promptCancelled) {
        testsupport::drain();
        EXPECT_EQ(samples(), 0);
    } else {
        EXPECT_TRUE(waitUntil([&] { return samples() == 1; }));
    }
}

// Worked cases: 5,000,000,000 minus 3,500,000,000 leaves 1.5e9 bytes freed, shown as 1.5 GB; when
// more is used afterwards the line says memory is already fine. Each case's name field becomes its
// test name.
INSTANTIATE_TEST_SUITE_P(
    Purge, PurgeTest,
    ::testing::Values(PurgeCase{"Freed",
                                true,
                                {5'000'000'000, 3'500'000'000},
                                false,
                                QStringLiteral("Freed 1.5 GB of inactive memory")},
                      PurgeCase{"MoreUsedAfter",
                                true,
                                {1000, 2000},
                                false,
                                QStringLiteral("Memory is already in good shape")},
                      PurgeCase{"Cancelled",
                                true,
                                {1000, 0},
                                true,
                                QStringLiteral("The administrator password prompt was cancelled.")},
                      PurgeCase{"NoPurgeTask", false, {1000, 0}, false, std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The real samplers over a captured process folder: an application's tree summed, the machine's
// memory and CPU from meminfo and stat, CPU measured between two ticks.
TEST(MonitorOverCapturedProc, ReadsApplicationsAndLoadFromTheProcessFolder) {
    AppFixture fixture;
    ferrow::testsupport::TempDir root;
    const std::string proc = root / "proc";
    // A copy of the current environment whose procRoot points the real samplers at the temporary
    // folder.
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.procRoot = proc;
    const ferrow::platform::ScopedEnvironment scope(environment);
    const std::string exe = ferrow::testsupport::makeAppBundle(root / "Applications", "Editor",
                                                               "org.example.Editor", "Editor");
    // Process 300 runs the bundle's executable with 2000 KiB; helper 301 is its child with 1000
    // KiB. Both count as one application: 2 processes and 3000 × 1024 bytes.
    ferrow::testsupport::writeFakeProcess(proc,
                                          {.pid = 300, .executable = exe, .anonymousKiB = 2000});
    ferrow::testsupport::writeFakeProcess(
        proc, {.pid = 301, .parent = 300, .name = "helper", .anonymousKiB = 1000});
    // Writes the aggregate cpu line with busy in the first field and idle in the fourth, so the
    // total ticks are busy plus idle.
    const auto writeStat = [&](int busy, int idle) {
        std::ofstream(proc + "/stat") << "cpu  " << busy << " 0 0 " << idle << " 0 0 0 0\n";
    };
    // Used memory is total minus available: 16,000,000 − 4,000,000 = 12,000,000 kB.
    std::ofstream(proc + "/meminfo") << "MemTotal:       16000000 kB\n"
                                        "MemAvailable:    4000000 kB\n";
    writeStat(100, 900);

    auto monitor =
        std::make_unique<RunningAppsMonitor>(EngineServices::standard(), fixture.scheduler);
    monitor->start();
    ASSERT_TRUE(waitUntil([&] { return !monitor->apps().empty(); }));
    ASSERT_EQ(monitor->apps().size(), 1u);
    EXPECT_EQ(monitor->apps()[0].name, "Editor");
    EXPECT_EQ(monitor->apps()[0].processCount, 2);
    EXPECT_EQ(monitor->apps()[0].memory, 3000 * 1024);
    ASSERT_TRUE(monitor->memory());
    EXPECT_EQ(monitor->memory()->total, 16'000'000LL * 1024);
    EXPECT_EQ(monitor->memory()->used, 12'000'000LL * 1024);
    // The first sample has no earlier tick to compare with, so CPU reads 0.
    EXPECT_EQ(monitor->cpu(), 0);

    // Between the ticks, busy grows by 300 and the total by 2000 − 1000 = 1000, so CPU is 300 /
    // 1000 = 0.3.
    writeStat(400, 1600); // 300 busy of 1000 ticks
    fixture.scheduler.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return monitor->cpu() > 0; }));
    EXPECT_DOUBLE_EQ(monitor->cpu(), 0.3);
    monitor->stop();
}

// Counts this process's open descriptors by listing /proc/self/fd. The iterator's own descriptor
// is counted in every call alike, so comparisons between calls still hold.
int openDescriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// Sampling keeps process files open from tick to tick; once no view shows the applications, they
// are closed.
TEST(MonitorOverRealProcesses, StoppingClosesTheKeptProcessFiles) {
    AppFixture fixture;
    auto monitor =
        std::make_unique<RunningAppsMonitor>(EngineServices::standard(), fixture.scheduler);
    const int before = openDescriptors();
    monitor->start();
    ASSERT_TRUE(waitUntil([&] { return monitor->memory().has_value(); }));
    const int sampling = openDescriptors();
    // Sampling has to hold extra descriptors open for the later check on stop to mean anything.
    ASSERT_GT(sampling, before);
    monitor->stop();
    EXPECT_TRUE(waitUntil([&] { return openDescriptors() < sampling; }));
}

// A real child process that runs as an application bundle: the quit reaches that process only.
TEST(MonitorOverRealProcesses, QuitReachesOnlyTheSampledProcess) {
    AppFixture fixture;
    ferrow::testsupport::TempDir apps;
    // The bundle's executable is /bin/sh, so the spawned child shows up as the application while
    // it waits on a background sleep.
    const std::string exe = ferrow::testsupport::makeAppBundle(
        apps.path(), "Sleeper", "org.example.Sleeper", "Sleeper", "/bin/sh");
    ferrow::testsupport::SpawnedChild child({exe, "-c", "/bin/sleep 20 & wait"});
    auto monitor =
        std::make_unique<RunningAppsMonitor>(EngineServices::standard(), fixture.scheduler);
    std::optional<ferrow::RunningAppStat> sampled;
    // Refreshes until the child's pid appears in a sample, because the child may not be visible to
    // the first read.
    ASSERT_TRUE(waitUntil([&] {
        waitFor(monitor->refresh());
        for (const auto& stat : monitor->apps()) {
            if (stat.pid == child.pid()) {
                sampled = stat;
            }
        }
        return sampled.has_value();
    }));

    ferrow::RunningAppStat other = *sampled;
    // Same pid but a different start time: the quit is refused, and waitForEnd returning -1 within
    // 0.2 s means the child still runs.
    other.startTime += 1; // the same pid given to a later process
    monitor->quit(other, true);
    EXPECT_EQ(child.waitForEnd(0.2), -1);

    // A quit with the flag false ends the matching child with SIGTERM.
    monitor->quit(*sampled, false);
    EXPECT_EQ(child.waitForEnd(5), SIGTERM);
    // The refresh 1500 ms after the quit drops the ended process from the list.
    fixture.scheduler.advance(1500);
    ASSERT_TRUE(waitUntil([&] {
        return std::ranges::none_of(monitor->apps(),
                                    [&](const auto& stat) { return stat.pid == child.pid(); });
    }));
}

} // namespace
} // namespace brimvale
