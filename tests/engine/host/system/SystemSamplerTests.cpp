/*
 * Checks SystemSampler, which keeps the previous CPU counters from proc/stat, the byte counters
 * from net/dev and the fixture's clock time, and reports CPU share and network rates as
 * differences from them. The first call and any unusable reading give 0. Memory comes from meminfo
 * and the memory pressure file, and sample() gathers CPU, memory, uptime, disk, battery and rates
 * in one call.
 */
#include "host/system/SystemSampler.h"

#include "SystemFixture.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

using namespace std::chrono_literals;

class SystemSamplerTest : public testsupport::SystemFixture {
protected:
    // user nice system idle iowait irq softirq steal guest guest_nice
    void cpuLine(const std::string& counters) {
        // Only the aggregate "cpu" line counts; the cpu0 and intr lines differ so that reading the
        // wrong line would show up.
        proc("stat", "cpu  " + counters + " 0 0 0\ncpu0 1 2 3 4 5 6 7 8 0 0\nintr 12345\n");
    }
    void netDev(const std::string& rows) {
        proc("net/dev",
             "Inter-|   Receive                                                |  Transmit\n"
             " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets "
             "errs drop fifo colls carrier compressed\n" +
                 rows);
    }
    // Received bytes go in the first column and transmitted bytes in the ninth, with fixed packet
    // counts in between.
    static std::string netRow(const std::string& name, std::uint64_t rx, std::uint64_t tx) {
        return "  " + name + ": " + std::to_string(rx) + " 10 0 0 0 0 0 0 " + std::to_string(tx) +
               " 20 0 0 0 0 0 0\n";
    }
};

TEST_F(SystemSamplerTest, CPULoadIsTheBusyShareSinceThePreviousReading) {
    SystemSampler sampler;
    cpuLine("1000 50 400 9000 100 10 40");
    EXPECT_EQ(sampler.cpuUsage(), 0.0); // no previous reading
    // 200 user + 50 nice + 30 system + 10 irq + 10 softirq = 300 busy; 650 idle + 50 iowait.
    cpuLine("1200 100 430 9650 150 20 50");
    EXPECT_DOUBLE_EQ(sampler.cpuUsage(), 0.3);
    // Nothing happened: no interval to divide by.
    EXPECT_EQ(sampler.cpuUsage(), 0.0);
    // A counter that went backwards gives 0 and becomes the new baseline.
    cpuLine("100 100 430 9650 150 20 50");
    EXPECT_EQ(sampler.cpuUsage(), 0.0);
    cpuLine("400 100 430 10350 150 20 50");
    // Compared with the reading taken just before: 300 user ticks against 700 idle ticks gives
    // 0.3.
    EXPECT_DOUBLE_EQ(sampler.cpuUsage(), 0.3);
    // An unreadable file keeps the previous counters.
    proc("stat", "garbage\n");
    EXPECT_EQ(sampler.cpuUsage(), 0.0);
    cpuLine("700 100 430 11050 150 20 50");
    // The garbage reading was skipped, so the baseline is the reading taken just before it: 300
    // busy out of 1000 gives 0.3.
    EXPECT_DOUBLE_EQ(sampler.cpuUsage(), 0.3);
}

TEST_F(SystemSamplerTest, CPULoadStaysAShareWhenCountersWrap) {
    SystemSampler sampler;
    cpuLine("0 0 0 0 0 0 0");
    EXPECT_EQ(sampler.cpuUsage(), 0.0);
    // Busy and idle ticks since the last reading sum past 64 bits.
    cpuLine("18446744073709551615 0 0 5 0 0 0");
    EXPECT_EQ(sampler.cpuUsage(), 0.0);
    // Counters that wrap within one reading give no baseline either.
    cpuLine("0 0 18446744073709551615 0 0 1 0");
    EXPECT_EQ(sampler.cpuUsage(), 0.0);
    // After the self-overflowing reading, this one is only a new baseline.
    cpuLine("100 0 0 100 0 0 0");
    EXPECT_EQ(sampler.cpuUsage(), 0.0);
    cpuLine("150 0 0 150 0 0 0");
    // 50 busy ticks out of 100 gives 0.5.
    EXPECT_DOUBLE_EQ(sampler.cpuUsage(), 0.5);
}

// Loopback is excluded, so its large counters never show up in the rates.
TEST_F(SystemSamplerTest, NetworkRatesLeaveLoopbackOutAndSurviveACounterGoingBack) {
    SystemSampler sampler;
    netDev(netRow("lo", 5'000'000, 5'000'000) + netRow("eth0", 10'000, 4'000) +
           netRow("wlan0", 1'000, 1'000));
    EXPECT_EQ(sampler.network(), std::make_pair(0.0, 0.0));

    advance(2s);
    netDev(netRow("lo", 9'000'000, 9'000'000) + netRow("eth0", 30'000, 6'000) +
           netRow("wlan0", 3'000, 2'000));
    // Received: (30000-10000)+(3000-1000) = 22000 over 2 s is 11000. Sent: 2000+1000 = 3000 over 2
    // s is 1500.
    EXPECT_EQ(sampler.network(), std::make_pair(11'000.0, 1'500.0));

    // The received counter went back (an interface went away): no download rate this time, the
    // upload rate is still computed.
    advance(1s);
    netDev(netRow("lo", 1, 1) + netRow("eth0", 100, 7'000) + netRow("wlan0", 0, 2'500));
    // Sent: (7000-6000)+(2500-2000) = 1500 over 1 s.
    EXPECT_EQ(sampler.network(), std::make_pair(0.0, 1'500.0));

    // No time passed: both 0.
    EXPECT_EQ(sampler.network(), std::make_pair(0.0, 0.0));
    // No interfaces: 0 and 0, and the previous reading stays.
    advance(1s);
    netDev("");
    EXPECT_EQ(sampler.network(), std::make_pair(0.0, 0.0));
    advance(1s);
    netDev(netRow("eth0", 2'100, 7'000) + netRow("wlan0", 0, 2'500));
    // Compared with the reading taken before the empty one: received 2100-100 = 2000 over 2 s is
    // 1000, and nothing new was sent.
    EXPECT_EQ(sampler.network(), std::make_pair(1'000.0, 0.0));
}

struct MemoryCase {
    const char* title;
    std::string meminfo;
    std::string pressure;
    std::int64_t total;
    std::int64_t used;
    MemoryInfo::Pressure level;
};

// Used is MemTotal minus MemAvailable, in KiB times 1024: 16,000,000-12,000,000 = 4,000,000.
// Without MemAvailable, free+buffers+cached = 400 of 1000 is available, so 600 is used. More
// available than installed clamps used to 0. A negative MemAvailable falls back to MemFree:
// 1000-100 = 900. A pressure file that is empty or garbage gives normal.
TEST_F(SystemSamplerTest, MemoryFromMeminfoAndPressureStallFigures) {
    const std::string calm = "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"
                             "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n";
    const std::vector<MemoryCase> cases{
        {"ordinary", "MemTotal: 16000000 kB\nMemFree: 1000 kB\nMemAvailable: 12000000 kB\n", calm,
         16'000'000LL * 1024, 4'000'000LL * 1024, MemoryInfo::Pressure::normal},
        {"old kernel without an estimate",
         "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n", "", 1000 * 1024,
         600 * 1024, MemoryInfo::Pressure::normal},
        {"some tasks stalled", "MemTotal: 1000 kB\nMemAvailable: 10 kB\n",
         "some avg10=25.50 avg60=3.00 avg300=1.00 total=9\nfull avg10=2.00 avg60=0 avg300=0 "
         "total=1\n",
         1000 * 1024, 990 * 1024, MemoryInfo::Pressure::warning},
        {"every task stalled", "MemTotal: 1000 kB\nMemAvailable: 10 kB\n",
         "some avg10=80.00 avg60=3.00 avg300=1.00 total=9\nfull avg10=40.00 avg60=0 avg300=0 "
         "total=1\n",
         1000 * 1024, 990 * 1024, MemoryInfo::Pressure::critical},
        {"more available than installed", "MemTotal: 1000 kB\nMemAvailable: 2000 kB\n", "garbage",
         1000 * 1024, 0, MemoryInfo::Pressure::normal},
        {"unreadable", "", "", 0, 0, MemoryInfo::Pressure::normal},
        // Figures that are no sizes are left out: 2^54 + 1000 KiB would wrap to 1000 KiB, and a
        // negative estimate would make all memory look used.
        {"a figure too large for bytes", "MemTotal: 18014398509482984 kB\nMemAvailable: 10 kB\n",
         calm, 0, 0, MemoryInfo::Pressure::normal},
        {"a negative figure", "MemTotal: 1000 kB\nMemAvailable: -5000 kB\nMemFree: 100 kB\n", calm,
         1000 * 1024, 900 * 1024, MemoryInfo::Pressure::normal},
    };
    SystemSampler sampler;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        proc("meminfo", c.meminfo);
        proc("pressure/memory", c.pressure);
        const MemoryInfo memory = sampler.memory();
        EXPECT_EQ(memory.total, c.total);
        EXPECT_EQ(memory.used, c.used);
        EXPECT_EQ(memory.pressure, c.level);
    }
    // fraction is used over total, and 0 when total is 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ((MemoryInfo{1000, 250, MemoryInfo::Pressure::normal}.fraction()), 0.25);
    EXPECT_EQ((MemoryInfo{0, 250, MemoryInfo::Pressure::normal}.fraction()), 0.0);
    EXPECT_EQ(rawValue(MemoryInfo::Pressure::critical), "critical");
}

// The first sample has no baseline, so its CPU and download figures are 0. Used memory is 2000-500
// = 1500 KiB, and uptime is the first field. Disk reads the real root volume, so only a positive
// total is checked.
TEST_F(SystemSamplerTest, SampleGathersEveryFigure) {
    cpuLine("1 1 1 1 0 0 0");
    proc("meminfo", "MemTotal: 2000 kB\nMemAvailable: 500 kB\n");
    proc("uptime", "35212.47 270000.10\n");
    netDev(netRow("eth0", 10, 10));
    sys("class/power_supply/BAT0/type", "Battery\n");
    sys("class/power_supply/BAT0/capacity", "64\n");
    sys("class/power_supply/BAT0/energy_full_design", "50000000\n");

    SystemSampler sampler;
    const auto first = sampler.sample();
    EXPECT_EQ(first.cpu, 0.0);
    EXPECT_EQ(first.memory.used, 1500 * 1024);
    EXPECT_DOUBLE_EQ(first.uptime, 35212.47);
    EXPECT_GT(first.disk.total, 0);
    ASSERT_TRUE(first.battery);
    EXPECT_EQ(first.battery->percent, 64);
    EXPECT_EQ(first.downloadPerSecond, 0.0);

    proc("uptime", "");
    // An empty uptime file gives 0.
    EXPECT_EQ(SystemSampler::uptime(), 0.0);
}

// Runs against the real root volume, so only the relations hold: available is within the total and
// used is total minus available. An unreadable volume gives all zeros.
TEST(DiskInfo, ReadsTheVolumeOrGivesZeros) {
    const DiskInfo root = DiskInfo::current("/");
    EXPECT_GT(root.total, 0);
    EXPECT_GE(root.available, 0);
    EXPECT_LE(root.available, root.total);
    EXPECT_EQ(root.used(), root.total - root.available);

    const DiskInfo missing = DiskInfo::current("/nonexistent/volume");
    EXPECT_EQ(missing, DiskInfo{});
    EXPECT_EQ(missing.used(), 0);
}

} // namespace
} // namespace ferrow
