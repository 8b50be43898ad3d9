/*
 * Checks how battery figures are derived. BatteryInfo::from turns a BatteryRegistry of raw
 * capacities, temperature, cycle count and charging flags into a percentage, capacities and
 * health. BatteryInfo::current goes through BatteryRegistry::read, which reads power_supply
 * attribute files under the fixture's temporary sys root. Each BatteryFiles test writes those
 * files before it reads, so the results come only from files written in that same test.
 */
#include "host/system/BatteryInfo.h"

#include "SystemFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace ferrow {
namespace {

// One table row: a title for the failure trace, the registry to convert, and the expected info, or
// nullopt when from() must give no battery.
struct RegistryCase {
    const char* title;
    BatteryRegistry registry;
    std::optional<BatteryInfo> expected;
};

TEST(BatteryInfo, ComputesFiguresFromTheRegistry) {
    // Worked numbers: a maxCapacity of 100 is read as a percentage, so 87 becomes the percent and
    // the maximum falls back to the design of 6000. In the second case 2525/5000 is 50.5%, which
    // rounds to 51, and a temperature of 3050 becomes 30.5. A raw maximum of 5400 replaces the
    // percentage maximum. A missing or zero design capacity gives nullopt.
    const std::vector<RegistryCase> cases{
        {"percentages",
         {.designCapacity = 6000, .maxCapacity = 100, .currentCapacity = 87},
         BatteryInfo{87, false, false, 0, 6000, 6000, std::nullopt}},
        {"capacities, 50.5 rounds up",
         {.designCapacity = 6000,
          .maxCapacity = 5000,
          .currentCapacity = 2525,
          .temperature = 3050,
          .cycleCount = 312,
          .isCharging = true,
          .externalConnected = true},
         BatteryInfo{51, true, true, 312, 6000, 5000, 30.5}},
        {"raw maximum wins",
         {.designCapacity = 6000,
          .maxCapacity = 100,
          .currentCapacity = 40,
          .appleRawMaxCapacity = 5400},
         BatteryInfo{40, false, false, 0, 6000, 5400, std::nullopt}},
        {"no design capacity", {.maxCapacity = 100, .currentCapacity = 50}, std::nullopt},
        {"design capacity 0", {.designCapacity = 0, .maxCapacity = 100}, std::nullopt},
        {"nothing else known",
         {.designCapacity = 10},
         BatteryInfo{0, false, false, 0, 10, 10, std::nullopt}},
    };
    for (const auto& c : cases) {
        // Labels any failing expectation with the case title, since all cases share one assertion.
        SCOPED_TRACE(c.title);
        EXPECT_EQ(BatteryInfo::from(c.registry), c.expected);
    }
}

// Health is maxCapacity over designCapacity capped at 1: 5400/6000 is 0.9, 7000/6000 is capped to
// 1.0, and a design of 0 gives 0 rather than a division by zero.
TEST(BatteryInfo, HealthIsCappedAndNeedsADesign) {
    BatteryInfo info;
    info.designCapacity = 6000;
    info.maxCapacity = 5400;
    EXPECT_DOUBLE_EQ(info.health(), 0.9);
    info.maxCapacity = 7000;
    EXPECT_EQ(info.health(), 1.0);
    info.designCapacity = 0;
    EXPECT_EQ(info.health(), 0.0);
    // A percentage maximum without a raw one falls back to the design: full health.
    EXPECT_EQ(BatteryInfo::from({.designCapacity = 4000, .maxCapacity = 100})->health(), 1.0);
}

// Adds a helper that fakes one power supply under the sys root.
class BatteryFiles : public testsupport::SystemFixture {
protected:
    // Writes each attribute as its own file named after the key, ending in a newline as the
    // kernel's files do.
    void supply(const std::string& name, const std::map<std::string, std::string>& attributes) {
        for (const auto& [key, value] : attributes) {
            sys("class/power_supply/" + name + "/" + key, value + "\n");
        }
    }
};

// Counters are scaled down by 1000 (6000000 to 6000), and energy_now over energy_full
// (2525000/5000000 = 50.5%) gives 51, which replaces the kernel's capacity of 50. A temp of 305
// becomes 30.5. The online mains supply marks the battery as plugged in. The Device-scoped
// battery's 5 shows up nowhere in the result.
TEST_F(BatteryFiles, EnergyCountersGiveTheCapacityFigures) {
    supply("AC", {{"type", "Mains"}, {"online", "1"}});
    supply("BAT0", {{"type", "Battery"},
                    {"status", "Charging"},
                    {"capacity", "50"},
                    {"energy_full_design", "6000000"},
                    {"energy_full", "5000000"},
                    {"energy_now", "2525000"},
                    {"cycle_count", "312"},
                    {"temp", "305"}});
    supply("hidpp_battery_0", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}});

    const auto registry = BatteryRegistry::read();
    ASSERT_TRUE(registry);
    EXPECT_EQ(registry->maxCapacity, 5000);
    EXPECT_EQ(registry->currentCapacity, 2525);
    EXPECT_EQ(BatteryInfo::current(), (BatteryInfo{51, true, true, 312, 6000, 5000, 30.5}));
}

// The registry keeps the temperature scaled by ten, as 305 becoming 30.5 shows. 922337203685477581
// times 10 passes the int64 limit in either sign, so it is dropped. 922337203685477580 times 10
// still fits: the negative one is int64 min + 8.
TEST_F(BatteryFiles, TemperatureTooLargeToScaleIsLeftOut) {
    for (const std::string temp : {"922337203685477581", "-922337203685477581"}) {
        SCOPED_TRACE(temp);
        supply("BAT0", {{"type", "Battery"}, {"capacity", "50"}, {"temp", temp}});
        const auto registry = BatteryRegistry::read();
        ASSERT_TRUE(registry);
        EXPECT_EQ(registry->temperature, std::nullopt);
    }
    supply("BAT0", {{"type", "Battery"}, {"capacity", "50"}, {"temp", "-922337203685477580"}});
    EXPECT_EQ(BatteryRegistry::read()->temperature, std::numeric_limits<std::int64_t>::min() + 8);
}

// When the energy counters cannot give a share (no full charge, more than full, or a negative
// charge), the kernel's capacity of 42 is kept. maxCapacity still follows energy_full unless that
// is 0, in which case it falls back to the design. Only the last row, 50.5%, yields 51.
TEST_F(BatteryFiles, CountersThatGiveNoPercentageFallBackToTheKernelsFigure) {
    struct Case {
        std::string full, now;
        int percent;
        std::int64_t maxCapacity;
    };
    const std::vector<Case> cases{
        {"0", "2525000", 42, 6000},       // no full charge: the design stands in
        {"2000000", "2525000", 42, 2000}, // more than full
        {"5000000", "-1000", 42, 5000},   // a negative charge
        {"5000000", "2525000", 51, 5000}, // counters that agree are used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full + " / " + c.now);
        supply("BAT0", {{"type", "Battery"},
                        {"capacity", "42"},
                        {"energy_full_design", "6000000"},
                        {"energy_full", c.full},
                        {"energy_now", c.now}});
        const auto info = BatteryInfo::current();
        ASSERT_TRUE(info);
        EXPECT_EQ(info->percent, c.percent);
        EXPECT_EQ(info->maxCapacity, c.maxCapacity);
    }
}

// charge_* counters are scaled like the energy ones (4000000 to 4000). With no now or full
// figures, the percent comes from capacity and the maximum from the design. Discharging plus an
// offline adapter gives neither charging nor plugged in.
TEST_F(BatteryFiles, ChargeCountersAndPercentOnlyDrivers) {
    supply("BAT1", {{"type", "Battery"},
                    {"status", "Discharging"},
                    {"charge_full_design", "4000000"},
                    {"capacity", "87"}});
    supply("ADP1", {{"type", "Mains"}, {"online", "0"}});
    EXPECT_EQ(BatteryInfo::current(), (BatteryInfo{87, false, false, 0, 4000, 4000, std::nullopt}));
}

// A status of Full counts as plugged in but not as charging, even with no mains supply present.
TEST_F(BatteryFiles, PluggedInFromTheStatusWithoutAMainsSupply) {
    supply("BAT0", {{"type", "Battery"},
                    {"status", "Full"},
                    {"energy_full_design", "1000000"},
                    {"capacity", "100"}});
    const auto info = BatteryInfo::current();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isPluggedIn);
    EXPECT_FALSE(info->isCharging);
}

// A missing folder, mains only, or a Device-scoped battery all give no system battery. BAT0 with a
// zero design is still read, but current() rejects it, as from() does in the table.
TEST_F(BatteryFiles, NoSystemBatteryGivesNone) {
    EXPECT_EQ(BatteryInfo::current(), std::nullopt); // no power_supply folder at all
    supply("AC", {{"type", "Mains"}, {"online", "1"}});
    supply("mouse", {{"type", "Battery"}, {"scope", "Device"}, {"energy_full_design", "1000"}});
    EXPECT_EQ(BatteryInfo::current(), std::nullopt);
    supply("BAT0", {{"type", "Battery"}, {"energy_full_design", "0"}, {"capacity", "80"}});
    EXPECT_TRUE(BatteryRegistry::read());
    EXPECT_EQ(BatteryInfo::current(), std::nullopt);
}

} // namespace
} // namespace ferrow
