#include "host/system/SystemSampler.h"

#include "core/Text.h"
#include "host/system/KernelFile.h"
#include "platform/Environment.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace ferrow {
namespace {

std::string procRoot() {
    return platform::Environment::current()->procRoot;
}

} // namespace

double SystemSampler::cpuUsage() {
    // "cpu  user nice system idle iowait irq softirq steal ...", in clock ticks over all cores.
    const auto text = readKernelFile(procRoot() + "/stat");
    if (!text || !text->starts_with("cpu ")) {
        return 0;
    }
    const auto fields = words(std::string_view(*text).substr(0, text->find('\n')));
    std::vector<std::uint64_t> values;
    for (std::size_t i = 1; i < fields.size() && i <= 7; ++i) {
        const auto value = parseUnsigned(fields[i]);
        if (!value) {
            return 0;
        }
        values.push_back(*value);
    }
    if (values.size() < 4) {
        return 0;
    }
    values.resize(7, 0);
    // Interrupt time is busy time of the system; waiting for input or output is idle time.
    // Counters whose sums wrap are damaged: no usage, and no baseline for the next reading.
    Ticks now{values[0], 0, 0, values[1]};
    if (__builtin_add_overflow(values[2], values[5], &now.system) ||
        __builtin_add_overflow(now.system, values[6], &now.system) ||
        __builtin_add_overflow(values[3], values[4], &now.idle)) {
        lastTicks_.reset();
        return 0;
    }
    const std::optional<Ticks> last = std::exchange(lastTicks_, now);
    if (!last) {
        return 0;
    }
    // A counter that went backwards (wrapped, or the system was resumed oddly) makes no
    // sensible interval: 0, with the new counters as the next baseline.
    if (now.user < last->user || now.system < last->system || now.idle < last->idle ||
        now.nice < last->nice) {
        return 0;
    }
    std::uint64_t busy = 0;
    std::uint64_t total = 0;
    if (__builtin_add_overflow(now.user - last->user, now.system - last->system, &busy) ||
        __builtin_add_overflow(busy, now.nice - last->nice, &busy) ||
        __builtin_add_overflow(busy, now.idle - last->idle, &total)) {
        return 0;
    }
    return total > 0 ? static_cast<double>(busy) / static_cast<double>(total) : 0.0;
}

MemoryInfo SystemSampler::memory() {
    return MemoryInfo::current();
}

std::pair<double, double> SystemSampler::network() {
    // Two header lines, then "  name: rx_bytes rx_packets ... (8 received) tx_bytes ...".
    const auto text = readKernelFile(procRoot() + "/net/dev");
    if (!text) {
        return {0, 0};
    }
    std::uint64_t rx = 0, tx = 0;
    int interfaces = 0;
    for (const auto& [name, counters] : colonFields(*text)) {
        const auto fields = words(counters);
        const auto received = fields.size() > 8 ? parseUnsigned(fields[0]) : std::nullopt;
        const auto sent = fields.size() > 8 ? parseUnsigned(fields[8]) : std::nullopt;
        if (!received || !sent) {
            continue;
        }
        ++interfaces;
        if (!trimmed(name).starts_with("lo")) {
            rx += *received;
            tx += *sent;
        }
    }
    if (interfaces == 0) {
        return {0, 0};
    }
    const auto now = platform::Environment::current()->now();
    const std::optional<NetReading> last = std::exchange(lastNet_, NetReading{rx, tx, now});
    if (!last) {
        return {0, 0};
    }
    const double elapsed = std::chrono::duration<double>(now - last->time).count();
    if (elapsed <= 0) {
        return {0, 0};
    }
    const double down = rx >= last->rx ? static_cast<double>(rx - last->rx) / elapsed : 0.0;
    const double up = tx >= last->tx ? static_cast<double>(tx - last->tx) / elapsed : 0.0;
    return {down, up};
}

double SystemSampler::uptime() {
    const auto line = readKernelLine(procRoot() + "/uptime");
    if (!line) {
        return 0;
    }
    const std::string_view text = trimmed(*line);
    double seconds = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    return error == std::errc() && ptr != text.data() ? seconds : 0.0;
}

SystemSampler::Sample SystemSampler::sample() {
    Sample sample;
    sample.cpu = cpuUsage();
    sample.memory = memory();
    sample.disk = DiskInfo::current("/");
    sample.battery = BatteryInfo::current();
    sample.uptime = uptime();
    std::tie(sample.downloadPerSecond, sample.uploadPerSecond) = network();
    return sample;
}

} // namespace ferrow
