/*
 * Reads the kernel's power-supply folders into a registry of battery figures, then turns the
 * registry into the battery's percentage, capacities, temperature and plug state. The registry
 * reads the first suitable battery in sorted folder order. It takes its figures in thousandths of
 * the driver's micro-units and falls back to the kernel's percentage when the capacities disagree.
 * Whether a charger is attached comes from any online mains or USB supply, or else from the
 * battery's status. `current` chains the two steps.
 */
#include "host/system/BatteryInfo.h"

#include "host/system/KernelFile.h"
#include "platform/Environment.h"
#include "platform/fs/FolderListing.h"

#include <algorithm>
#include <vector>

namespace ferrow {
namespace {

// The supplies' folder names, sorted so that BAT0 comes before BAT1.
std::vector<std::string> supplies(const std::string& folder) {
    std::vector<std::string> names = platform::listFolder(folder).names;
    std::sort(names.begin(), names.end());
    return names;
}

std::string attribute(const std::string& supply, const char* name) {
    // A missing or unreadable attribute reads as the empty string, with surrounding whitespace
    // trimmed.
    return std::string(trimmed(readKernelLine(supply + "/" + name).value_or("")));
}

std::optional<std::int64_t> number(const std::string& supply, const char* name) {
    return parseSigned(attribute(supply, name));
}

std::optional<std::int64_t> thousandths(const std::string& supply, const std::string& name) {
    const auto value = number(supply, name.c_str());
    // Integer division truncates toward zero: 45,678,900 becomes 45,678.
    return value ? std::optional(*value / 1000) : std::nullopt;
}

// Rounds numerator / denominator to the nearest integer, halves away from zero, exactly.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const std::int64_t n = numerator < 0 ? -numerator : numerator;
    const std::int64_t d = denominator < 0 ? -denominator : denominator;
    // Adding half the divisor before dividing rounds halves up: 7 / 2 gives (14 + 2) / 4 = 4, and
    // 5 / 3 gives (10 + 3) / 6 = 2.
    const std::int64_t magnitude = (2 * n + d) / (2 * d);
    return negative ? -magnitude : magnitude;
}

} // namespace

std::optional<BatteryRegistry> BatteryRegistry::read() {
    const std::string folder = platform::Environment::current()->sysRoot + "/class/power_supply";
    std::optional<std::string> battery;
    std::optional<bool> mainsOnline;
    for (const auto& name : supplies(folder)) {
        const std::string supply = folder + "/" + name;
        const std::string type = attribute(supply, "type");
        if (type == "Battery") {
            // Only the first battery whose scope is not "Device" is taken; later ones are ignored.
            if (!battery && attribute(supply, "scope") != "Device") {
                battery = supply;
            }
        } else if (type == "Mains" || type.starts_with("USB")) {
            if (const auto online = number(supply, "online")) {
                // Any online supply makes this true. Supplies without a readable `online` leave it
                // untouched, so it stays empty when none reports.
                mainsOnline = mainsOnline.value_or(false) || *online != 0;
            }
        }
    }
    if (!battery) {
        return std::nullopt;
    }
    BatteryRegistry registry;
    // Drivers count either energy (µWh) or charge (µAh); one kind is used throughout.
    const std::string kind = number(*battery, "energy_full_design") ? "energy" : "charge";
    registry.designCapacity = thousandths(*battery, kind + "_full_design");
    const auto full = thousandths(*battery, kind + "_full");
    const auto now = thousandths(*battery, kind + "_now");
    // A full charge of 0 or less is not kept as the raw maximum.
    if (full && *full > 0) {
        registry.appleRawMaxCapacity = full;
    }
    // A full charge of 0, or one below the present charge (a driver not yet calibrated), gives
    // no percentage; the kernel's own figure does.
    if (full && now && *full > 0 && *now >= 0 && *now <= *full) {
        registry.maxCapacity = full;
        registry.currentCapacity = now;
    } else if (const auto percent = number(*battery, "capacity")) {
        // The kernel's percentage stands as a charge out of 100; `from` tells it apart by a
        // maximum under 101.
        registry.maxCapacity = 100;
        registry.currentCapacity = percent;
    }
    // A figure too large to scale is a damaged attribute: no temperature.
    std::int64_t hundredths = 0;
    if (const auto tenths = number(*battery, "temp");
        tenths && !__builtin_mul_overflow(*tenths, 10, &hundredths)) {
        registry.temperature = hundredths;
    }
    registry.cycleCount = number(*battery, "cycle_count");
    const std::string status = attribute(*battery, "status");
    registry.isCharging = status == "Charging";
    registry.externalConnected =
        mainsOnline.value_or(status == "Charging" || status == "Full" || status == "Not charging");
    return registry;
}

double BatteryInfo::health() const {
    // Without a positive design capacity, health is 0 rather than a division by zero. A maximum
    // above the design capacity is capped at 1.
    if (designCapacity <= 0) {
        return 0;
    }
    return std::min(1.0, static_cast<double>(maxCapacity) / static_cast<double>(designCapacity));
}

std::optional<BatteryInfo> BatteryInfo::from(const BatteryRegistry& registry) {
    // Without a positive design capacity there is no battery information at all.
    if (!registry.designCapacity || *registry.designCapacity <= 0) {
        return std::nullopt;
    }
    BatteryInfo info;
    const std::int64_t max = registry.maxCapacity.value_or(0);
    const std::int64_t current = registry.currentCapacity.value_or(0);
    // Below 101 the figures are percentages; above they are capacities.
    info.percent = static_cast<int>(max < 101 ? current : roundedQuotient(current * 100, max));
    // Prefers the driver's full charge, then a maximum large enough to be a capacity, then the
    // design capacity.
    info.maxCapacity = registry.appleRawMaxCapacity ? *registry.appleRawMaxCapacity
                       : max >= 101                 ? max
                                                    : *registry.designCapacity;
    if (registry.temperature) {
        info.temperatureCelsius = static_cast<double>(*registry.temperature) / 100.0;
    }
    info.isCharging = registry.isCharging.value_or(false);
    info.isPluggedIn = registry.externalConnected.value_or(false);
    info.cycleCount = static_cast<int>(registry.cycleCount.value_or(0));
    info.designCapacity = *registry.designCapacity;
    return info;
}

std::optional<BatteryInfo> BatteryInfo::current() {
    const auto registry = BatteryRegistry::read();
    // Nothing when no battery is found, or when it has no usable design capacity.
    return registry ? from(*registry) : std::nullopt;
}

} // namespace ferrow
