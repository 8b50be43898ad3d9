#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ferrow {

// The figures a battery reports, under the names of the battery registry the figures are
// computed from. Every field is optional: a battery gives what its driver knows.
struct BatteryRegistry {
    std::optional<std::int64_t> designCapacity{};      // "DesignCapacity"
    std::optional<std::int64_t> maxCapacity{};         // "MaxCapacity": percent (< 101) or capacity
    std::optional<std::int64_t> currentCapacity{};     // "CurrentCapacity": same unit as the above
    std::optional<std::int64_t> appleRawMaxCapacity{}; // "AppleRawMaxCapacity": full charge today
    std::optional<std::int64_t> temperature{};         // "Temperature": hundredths of a degree
    std::optional<std::int64_t> cycleCount{};          // "CycleCount"
    std::optional<bool> isCharging{};                  // "IsCharging"
    std::optional<bool> externalConnected{};           // "ExternalConnected"

    // The system battery under the environment's /sys/class/power_supply, in milliwatt-hours
    // (or milliamp-hours when the driver counts charge); nothing without one. Batteries of
    // attached devices (mice, keyboards) are not the system's.
    static std::optional<BatteryRegistry> read();
};

struct BatteryInfo {
    int percent = 0;
    bool isCharging = false;
    bool isPluggedIn = false;
    int cycleCount = 0;
    std::int64_t designCapacity = 0;
    std::int64_t maxCapacity = 0;
    std::optional<double> temperatureCelsius{};

    // Today's full charge against the design, at most 1; 0 without a design capacity.
    double health() const;
    bool operator==(const BatteryInfo&) const = default;

    // The system battery, or nothing.
    static std::optional<BatteryInfo> current();
    // The figures computed from one battery's registry; nothing without a design capacity.
    static std::optional<BatteryInfo> from(const BatteryRegistry& registry);
};

} // namespace ferrow
