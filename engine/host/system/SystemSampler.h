#pragma once

#include "host/system/BatteryInfo.h"
#include "host/system/DiskInfo.h"
#include "host/system/MemoryInfo.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

namespace ferrow {

// Live figures of the machine. Each sample reports CPU load and network rates since the previous
// one (0 the first time). No lock: one caller at a time per instance.
class SystemSampler final {
public:
    struct Sample {
        double cpu = 0; // busy share of all CPU time, 0...1
        MemoryInfo memory;
        double downloadPerSecond = 0; // bytes per second over every interface but loopback
        double uploadPerSecond = 0;
        DiskInfo disk; // of "/"
        std::optional<BatteryInfo> battery;
        double uptime = 0; // seconds since the system started
    };

    // CPU, memory, disk, battery, uptime and network, read in that order.
    Sample sample();

    double cpuUsage();
    MemoryInfo memory();
    // (download, upload) in bytes per second.
    std::pair<double, double> network();
    // Seconds since the system started; 0 when unknown.
    static double uptime();

private:
    struct Ticks {
        std::uint64_t user = 0, system = 0, idle = 0, nice = 0;
    };
    struct NetReading {
        std::uint64_t rx = 0, tx = 0;
        std::chrono::system_clock::time_point time;
    };
    std::optional<Ticks> lastTicks_;
    std::optional<NetReading> lastNet_;
};

} // namespace ferrow
