#pragma once

#include <cstdint>
#include <string>

namespace ferrow {

// The machine's physical memory and how much of it is in use.
struct MemoryInfo {
    enum class Pressure { normal, warning, critical };

    std::int64_t total = 0; // bytes of installed memory the kernel manages
    std::int64_t used = 0;  // bytes in use: total minus what could be made available
    Pressure pressure = Pressure::normal;

    double fraction() const {
        return total > 0 ? static_cast<double>(used) / static_cast<double>(total) : 0.0;
    }
    bool operator==(const MemoryInfo&) const = default;

    // Reads the environment's /proc: meminfo for the figures, pressure/memory for the pressure.
    static MemoryInfo current();
};

// "normal", "warning", "critical".
std::string rawValue(MemoryInfo::Pressure pressure);

} // namespace ferrow
